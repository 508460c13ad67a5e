[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX MODEL;
	MATRIX WORLDVIEW;
	VECTOR PSIZE;
	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	PSVECTOR Color;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
			tmp = iPos *4 WORLDVIEW;
			oPos.x = oPos.x / oPos.w;
			oPos.y = oPos.y / oPos.w;
			sq.x = PSIZE.x * (iTexture0.x - 0.5) / tmp.z;
			sq.y = PSIZE.y * (iTexture0.y - 0.5) / tmp.z;
			oPos.z = oPos.z / oPos.w;
			oPos.w = 1.0;
			oPos.xy += sq.xy;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			map = coord(Tex0);
			if (map.x < 0.0) discard;
			if (map.y < 0.0) discard;
			if (map.x > 1.0) discard;
			if (map.y > 1.0) discard;
			col = sample(0,map.xy);
			if (col.a < 0.5) discard;
			Out.rgb = Diffuse.rgb * Color.rgb;
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]

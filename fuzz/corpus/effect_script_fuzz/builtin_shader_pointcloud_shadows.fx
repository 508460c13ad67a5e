[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX MODEL;
	MATRIX WORLDVIEW;
	VECTOR PSIZE;
	VECTOR LIGHTPOS;
	VECTOR MULTI;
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
		[MAPPING1]
			wPos = iPos *4 WORLD;
			lv = wPos - LIGHTPOS;
			lv.w = 0.0;
			sd.x = norm(lv);
			oTexture1.x = sd.x * MULTI.x;
		[SHADER]
			map = coord(Tex0);
			if (map.x < 0.0) discard;
			if (map.y < 0.0) discard;
			if (map.x > 1.0) discard;
			if (map.y > 1.0) discard;
			col = sample(0,map.xy);
			if (col.a < 0.5) discard;
			dep = coord(Tex1);
			Out = ValueToRGB(dep.x);
		[RENDER_STATE]
			Blend False
			ZBuffer True
			ZBufferWrite True
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]

[VERTEXFORMAT]
	MORPH
[DEFINES]
	VECTOR Interpolant;
	MATRIX WORLD;
	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	VECTOR VSParams;
	PSVECTOR PSParams;
	TEXTURE Tex;
	TEXTURE Bump;
	PSVECTOR Ambient;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			Out.rgb = col.rgb * Ambient.rgb;
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
			ZBufferWrite True
			Texture[0] Tex
			Texture[1] Bump
			TextureCoordinate[0] TexCoo0
			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
[END]

[VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	MATRIX WORLD;
	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	VECTOR VSParams;
	PSVECTOR PSParams;
	TEXTURE Tex;
	TEXTURE Bump;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			Out = sample(0,map.xy);
		[RENDER_STATE]
			Blend False
			Texture[0] Tex
			Texture[1] Bump
			TextureCoordinate[0] TexCoo0
			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
[END]

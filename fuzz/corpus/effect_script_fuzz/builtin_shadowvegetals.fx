[VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex;
	TEXTURE Shadow;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR Decal;
	VECTOR VSParams;
	PSVECTOR PSParams;
[TECHNIQUE] All Cards
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy + Decal.xy;
		[RENDER_STATE]
			ZBufferWrite False
			Texture[0] Tex
			Texture[1] Shadow
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			ColorOp[0] Modulate
			ColorArg1[0] Texture
			ColorArg2[0] Diffuse
			ColorOp[1] Modulate
			ColorArg1[1] Texture
			ColorArg2[1] Current
			AlphaTest True
			AlphaRef 0x96
			AlphaFunc Greater
[END]

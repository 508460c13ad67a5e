[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE LightTex;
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
			oTexture0.xy = iTexture0.xy + Decal.xy;
		[RENDER_STATE]
			Blend True
			SrcBlend DstColor
			DstBlend SrcColor
			ZBufferWrite False
			Texture[0] LightTex
			TextureCoordinate[0] TexCoo0
			ColorOp[0] Modulate
			ColorArg1[0] Texture
			ColorArg2[0] Diffuse
[END]

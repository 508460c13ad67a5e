[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	MATRIX PROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[SHADER]
			Out = Diffuse.xyzq;
[END]

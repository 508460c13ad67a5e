[VERTEXFORMAT]
	XYZ DIFFUSE
[DEFINES]
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[SHADER]
			Out = Diffuse;
[END]

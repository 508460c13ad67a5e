[VERTEXFORMAT]
	XYZ DIFFUSE
[DEFINES]
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[SHADER]
			Out = Diffuse * foo;
			x = x +
			  1;
[END]

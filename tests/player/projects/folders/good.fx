[DEFINES]
	MATRIX PROJ;
	PSVECTOR ASPECT;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[SHADER]
			col = ASPECT;
			col.w = 1.0;
			Out = col;
		[RENDER_STATE]
			ZBuffer FALSE
[END]

[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	MATRIX PROJ;
	PSVECTOR TINT;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[SHADER]
			Out = Diffuse;
	[PASS1]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[SHADER]
			t = TINT;
			c = Shade(t);
			Out = c;
		[PSFUNCTIONS]
		Shade(f)
		{
			k = Diffuse * f;
			k = k * f.xyzq;
			k;
		};
[END]

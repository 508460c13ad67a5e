[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
	VECTOR ALPHA;
	PSVECTOR PARAMS;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[SHADER]
			map = coord(Tex0);
			Out = sample(0,map.xy);
			val = PARAMS;
			val.y = PARAMS.w * 0.5;
			rad.x = PARAMS.x;
			while (val.z > val.y);
			rad.x = rad.x + PARAMS.y;
			rad.y = rad.x * 0.7;
			tap.xy = map.xy;
			tap.x = map.x + rad.x;
			Out += sample(0,tap.xy);
			tap.x = map.x - rad.x;
			Out += sample(0,tap.xy);
			tap.x = map.x;
			tap.y = map.y + rad.x;
			Out += sample(0,tap.xy);
			tap.y = map.y - rad.x;
			Out += sample(0,tap.xy);
			tap.x = map.x + rad.y;
			tap.y = map.y + rad.y;
			Out += sample(0,tap.xy);
			tap.x = map.x - rad.y;
			Out += sample(0,tap.xy);
			tap.y = map.y - rad.y;
			Out += sample(0,tap.xy);
			tap.x = map.x + rad.y;
			Out += sample(0,tap.xy);
			val.z = val.z - PARAMS.w;
			endwhile;
			Out = Out * PARAMS.w * 0.125;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]

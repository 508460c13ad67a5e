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
	TEXTURE Env;
	VECTOR Ambient;
	VECTOR Color;
	VECTOR VECLIGHT;
	VECTOR CAMERA;
	CONST med=0.5,0.3;
	PSCONST psone=0.2,0.2,0.8,1.0;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = normalise(N);
			s.x = (N | VECLIGHT);
			s.x = max(s.x,0.0);
			lighted = Ambient + Color * s.xxxx;
			e = tPos - CAMERA;
			e.w = 0.0;
			e = normalise(e);
			k.x = (e | N);
			r = e - 2.0 * k.xxxx * N;
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.x = med.x + med.x * r.x;
			oTexture1.y = med.x + med.y * r.y;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			bump = sample(1,map.xy);
			bump = HalfScale(bump);
			eu = coord(Tex1);
			eu.xy = eu.xy + bump.xy * psone.xy;
			env = sample(2,eu.xy);
			Out.rgb = col.rgb + env.rgb;
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
			Texture[0] Tex
			Texture[1] Bump
			Texture[2] Env
			TextureCoordinate[0] TexCoo0
			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
[END]

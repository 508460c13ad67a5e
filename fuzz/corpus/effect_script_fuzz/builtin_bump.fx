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
	VECTOR Light;
	VECTOR Color;
	VECTOR Attenuation;
	VECTOR Range;
	VECTOR Light2;
	VECTOR Color2;
	VECTOR Attenuation2;
	VECTOR Ambient;
	VECTOR Camera;
	VECTOR Specular;
	CONST up=0.0,-1.0,0.0;
	CONST med=0.5,0.5,0.5,0.0;
	PSCONST value_one=1.0,1.0,1.0,0.0;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			N = normalise(N);
			T = tangent(N,up);
			T = normalise(T);
			Bn = tangent(T,N);
			v1 = Light - tPos;
			v1.w = 0.0;
			d.x = norm(v1);
			v1 = normalise(v1);
			s.x = (v1 | N);
			s.x = s.x * Attenuation.x / d.x;
			s.x = clamp(s.x,0.0,1.0);
			lighted = Color * s.xxxx;
			v2 = Light2 - tPos;
			v2.w = 0.0;
			d.y = norm(v2);
			v2 = normalise(v2);
			s.y = (v2 | N);
			s.y = s.y * Attenuation2.x / d.y;
			s.y = clamp(s.y,0.0,1.0);
			lighted += Color2 * s.yyyy;
			lighted += Ambient;
			l1.x = (v1 | T);
			l1.y = (v1 | Bn);
			l1.z = (v1 | N);
			l1.w = 0.0;
			l2.x = (v2 | T);
			l2.y = (v2 | Bn);
			l2.z = (v2 | N);
			l2.w = Specular.x;
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = med + med * l1;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1 = l2;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			bump = sample(1,map.xy);
			bump = HalfScale(bump);
			d1 = Specular;
			d1 = HalfScale(d1);
			d2 = coord(Tex1);
			b.x = (bump | d1);
			b.y = (bump | d2);
			b.x = b.x + b.y + d2.w;
			Out.rgb = col.rgb * Diffuse.rgb + col.rgb * b.xxx;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
			Texture[0] Tex
			Texture[1] Bump
			TextureCoordinate[0] TexCoo0
			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
[END]

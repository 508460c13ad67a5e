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
	VECTOR LightDir;
	PSVECTOR Color;
	CONST med=0.5,0.5,0.5,0.0;
	PSCONST value_one=1.0,1.0,1.0,0.0;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			N = normalise(N);
			u = LightDir;
			u.w = 0.0;
			u = normalise(u);
			w = RelativeToNormal(u,N);
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = med + med * w;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			bump = sample(1,map.xy);
			bump = HalfScale(bump);
			dir = Diffuse;
			dir = HalfScale(dir);
			b.x = (bump | dir);
			b.x = 2.0 * b.x;
			b.x = max(b.x,0.0);
			light = Color;
			res = col * light;
			Out.rgb = res.rgb * b.xxx;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
		[RENDER_STATE]
			Blend True
			SrcBlend One
			DstBlend One
			ZBuffer True
			ZBufferWrite False
			Texture[0] Tex
			Texture[1] Bump
			TextureCoordinate[0] TexCoo0
			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
[END]

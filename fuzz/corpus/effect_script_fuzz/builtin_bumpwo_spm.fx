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
	VECTOR Attenuation;
	CONST med=0.5,0.5,0.5,0.0;
	PSVECTOR Color;
	PSVECTOR Range;
	PSCONST value_one=1.0,1.0,1.0,0.0;
	TEXTURE Spot;
	MATRIX REF;
	PSVECTOR Radius;
	PSCONST pszero=0.0,0.0,0.0,0.0;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			N = normalise(N);
			u = Light - tPos;
			u.w = 0.0;
			u = normalise(u);
			w = RelativeToNormal(u,N);
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = med + med * w;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xyz = tPos.xyz - Light.xyz;
			oTexture1.w = Attenuation.x;
		[MAPPING2]
			oTexture2 = tPos *4 REF;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			bump = sample(1,map.xy);
			bump = HalfScale(bump);
			dir = Diffuse;
			dir = HalfScale(dir);
			b.x = (bump | dir);
			lv = coord(Tex1);
			dist.w = norm(lv.xyz);
			dist.x = lv.w / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
			b.x = b.x * dist.x;
			b.x = 2.0 * b.x;
			b.x = max(b.x,0.0);
			sp = coord(Tex2);
			sp.w = 1.0 / sp.w;
			sp.xy = sp.xy * sp.ww;
			sp.xy = sp.xy * Radius.xy + vec2(0.5,0.5);
			spot = sample(2,sp.xy);
			if (sp.x < 0.0) spot = pszero;
			if (sp.y < 0.0) spot = pszero;
			if (sp.x > 1.0) spot = pszero;
			if (sp.y > 1.0) spot = pszero;
			light = spot;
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
			Texture[2] Spot
			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
[END]

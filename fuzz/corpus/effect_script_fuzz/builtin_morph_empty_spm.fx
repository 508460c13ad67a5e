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
	VECTOR Light;
	VECTOR Attenuation;
	CONST med=0.5,0.5,0.5,0.0;
	VECTOR Color;
	VECTOR Range;
	PSCONST value_one=1.0,1.0,1.0,0.0;
	TEXTURE Spot;
	MATRIX REF;
	PSVECTOR Radius;
	PSCONST pszero=0.0,0.0,0.0,0.0;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = normalise(N);
			u = Light - tPos;
			u.w = 0.0;
			dist.w = norm(u);
			u = normalise(u);
			w = RelativeToNormal(u,N);
			dist.x = w.z * Attenuation.x / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
			dist.x = clamp(dist.x,0.0,1.0);
			lighted = dist.xxxx;
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = med + med * w;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING2]
			oTexture2 = tPos *4 REF;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			bump = sample(1,map.xy);
			bump = HalfScale(bump);
			dir = Specular;
			dir = HalfScale(dir);
			b.x = (bump | dir);
			b.x = max(b.x,0.0);
			light = Diffuse;
			sp = coord(Tex2);
			sp.w = 1.0 / sp.w;
			sp.xy = sp.xy * sp.ww;
			sp.xy = sp.xy * Radius.xy + vec2(0.5,0.5);
			spot = sample(2,sp.xy);
			if (sp.x < 0.0) spot = pszero;
			if (sp.y < 0.0) spot = pszero;
			if (sp.x > 1.0) spot = pszero;
			if (sp.y > 1.0) spot = pszero;
			light = light * spot;
			Out.rgb = col.rgb * light.rgb * b.xxx;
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

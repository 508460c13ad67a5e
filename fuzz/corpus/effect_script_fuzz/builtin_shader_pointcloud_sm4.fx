[VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX MODEL;
	MATRIX WORLDVIEW;
	VECTOR PSIZE;
	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	PSVECTOR Color;
	VECTOR Light;
	VECTOR Attenuation;
	PSVECTOR Range;
	VECTOR LIGHTPOS;
	VECTOR MULTI;
	TEXTURE Shd1;
	TEXTURE Shd2;
	TEXTURE Shd3;
	TEXTURE Shd4;
	MATRIX REF1;
	MATRIX REF2;
	MATRIX REF3;
	MATRIX REF4;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
			tmp = iPos *4 WORLDVIEW;
			oPos.x = oPos.x / oPos.w;
			oPos.y = oPos.y / oPos.w;
			sq.x = PSIZE.x * (iTexture0.x - 0.5) / tmp.z;
			sq.y = PSIZE.y * (iTexture0.y - 0.5) / tmp.z;
			oPos.z = oPos.z / oPos.w;
			oPos.w = 1.0;
			oPos.xy += sq.xy;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			wPos = iPos *4 WORLD;
			lv = wPos - Light;
			oTexture1.xyz = lv.xyz;
			oTexture1.w = Attenuation.x;
			sv = wPos - LIGHTPOS;
			sv.w = 0.0;
			sd.x = norm(sv);
		[MAPPING2]
			oTexture2 = wPos *4 REF1;
		[MAPPING4]
			oTexture4 = wPos *4 REF2;
		[MAPPING5]
			oTexture5 = wPos *4 REF3;
		[MAPPING6]
			oTexture6 = wPos *4 REF4;
		[MAPPING3]
			oTexture3.x = sd.x * MULTI.x - MULTI.z;
		[SHADER]
			map = coord(Tex0);
			if (map.x < 0.0) discard;
			if (map.y < 0.0) discard;
			if (map.x > 1.0) discard;
			if (map.y > 1.0) discard;
			col = sample(0,map.xy);
			if (col.a < 0.5) discard;
			lv = coord(Tex1);
			dist.w = norm(lv.xyz);
			if (dist.w > Range.x) discard;
			dist.x = lv.w / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
			dep = coord(Tex3);
			sc = coord(Tex2);
			sc = ProcessShadowCoord(sc);
			sh.x = CalculateShadowMapping(sc,dep.x,1);
			if (sh.x > 0.5) discard;
			sc = coord(Tex4);
			sc = ProcessShadowCoord(sc);
			sh.x = CalculateShadowMapping(sc,dep.x,2);
			if (sh.x > 0.5) discard;
			sc = coord(Tex5);
			sc = ProcessShadowCoord(sc);
			sh.x = CalculateShadowMapping(sc,dep.x,3);
			if (sh.x > 0.5) discard;
			sc = coord(Tex6);
			sc = ProcessShadowCoord(sc);
			sh.x = CalculateShadowMapping(sc,dep.x,4);
			if (sh.x > 0.5) discard;
			Out.rgb = Diffuse.rgb * Color.rgb * dist.xxx;
			Out.a = col.a;
		[RENDER_STATE]
			Blend True
			SrcBlend One
			DstBlend One
			ZBuffer True
			ZBufferWrite False
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
			Texture[1] Shd1
			Texture[2] Shd2
			Texture[3] Shd3
			Texture[4] Shd4
[END]

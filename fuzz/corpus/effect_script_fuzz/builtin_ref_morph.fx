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
	TEXTURE Phong;
	MATRIX LIGHT;
	VECTOR Camera;
	CONST cst=0.075,0.075,0.075,0.0;
	PSCONST psone=1.0,1.0,1.0,0.63;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = normalise(N);
			n = N *3 VIEWPROJ;
			c.x = 0.5 * n.z;
			c.x = max(c.x,0.0);
			c.x = 1.0 - c.x - cst.x;
			c.x = max(c.x,0.0);
			e = tPos - Camera;
			e.w = 0.0;
			e = normalise(e);
			k.x = (e | N);
			r = e - 2.0 * k.xxxx * N;
			r.w = 0.0;
			r = normalise(r);
			h = r *3 LIGHT;
			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.rgb = c.xxx;
			oDiffuse.a = 1.0;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.x = 0.5 - 0.5 * h.x;
			oTexture1.y = 0.5 - 0.5 * h.y;
		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			hl = sample(1,Tex1);
			Out.rgb = col.rgb * hl.rgb + hl.rgb;
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.a = psone.a;
		[RENDER_STATE]
			Blend True
			SrcBlend SrcAlpha
			DstBlend InvSrcAlpha
			Texture[0] Tex
			Texture[1] Phong
			TextureCoordinate[0] TexCoo0
[END]

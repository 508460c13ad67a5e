[VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	MATRIX WORLD;
	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	VECTOR VSParams;
	PSVECTOR PSParams;
	TEXTURE Tex;
	TEXTURE Env;
	TEXTURE Bump;
	PSVECTOR Color;
	PSVECTOR SCALE;
	PSVECTOR PARAMS;
	PSVECTOR PARAMS2;
	PSVECTOR PARAMS3;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			rPos = tPos *4 REFLEC;
			cPos = rPos *4 VIEWPROJ;
			oPos = cPos;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1 = cPos;
		[MAPPING2]
			oTexture2 = tPos;
		[SHADER]
			p = coord(Tex2);
			t = SCALE.zzzz;
			rip.x = sin(p.x + PARAMS2.x * t.x);
			rip.x += sin(p.z + PARAMS2.y * t.x);
			rip.x += sin(p.x + p.z + PARAMS2.z * t.x);
			rip.y = sin(p.z + PARAMS3.x * t.x);
			rip.y += sin(p.x - p.z + 0.1);
			rip.y += p.z * sin(p.x + PARAMS3.z * t.x);
			rip.xy = rip.xy * PARAMS.zw;
			uv = coord(Tex0);
			uv.xy = uv.xy + PARAMS.xx * rip.xy;
			uv.y = uv.y + PARAMS.y * t.x;
			uv.xy = frac(uv.xy);
			bump = sample(2,uv.xy);
			bump = HalfScale(bump);
			rip.xy = rip.xy + bump.xy * PARAMS.zw;
			cp = coord(Tex1);
			cp.xy = cp.xy + rip.xy;
			cp.w = 1.0 / cp.w;
			cp.xy = cp.xy * cp.ww;
			ref.xy = SCALE.xy * cp.xy + vec2(0.5,0.5);
			ref.xy = clamp(ref.xy,0.0,1.0);
			env = sample(1,ref.xy);
			col = sample(0,uv.xy);
			Out.rgb = env.rgb + col.rgb;
			Out.rgb = Out.rgb * Color.rgb;
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
			ZBufferWrite True
			Texture[0] Tex
			Texture[1] Env
			Texture[2] Bump
			TextureCoordinate[0] TexCoo0
[END]

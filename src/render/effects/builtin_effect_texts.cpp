#include "render/effects/builtin_effect_texts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "render/effects/builtin_effect_table.h"

namespace {

// Fragments of the scripts, one tab per level (technique, pass, section, statement).

// Declarations shared by the families.
constexpr const char D_OBJECT[] = R"(	MATRIX WORLD;
	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	VECTOR VSParams;
	PSVECTOR PSParams;
)";

constexpr const char D_MORPH[] = R"(	VECTOR Interpolant;
)";

constexpr const char D_SKINNED[] = R"(	MATRIX PALETTE[192];
)";

constexpr const char D_TEX_BUMP[] = R"(	TEXTURE Tex;
	TEXTURE Bump;
)";

constexpr const char D_POINT_LIGHT[] = R"(	VECTOR Light;
	VECTOR Attenuation;
	CONST med=0.5,0.5,0.5,0.0;
)";

// Vertex stage variants: the world position (and normal): plain, two keys blended by Interpolant,
// or the sum of the four weighted palette transforms; then the drawn position.
constexpr const char V_PLAIN[] = R"(			tPos = iPos *4 WORLD;
)";

constexpr const char V_PLAIN_N[] = R"(			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			N = normalise(N);
)";

constexpr const char V_MORPH[] = R"(			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
)";

constexpr const char V_MORPH_N[] = R"(			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = normalise(N);
)";

constexpr const char V_SKINNED[] = R"(			tPos = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];
			tPos2 = iWeights.zzzz*iPos*4PALETTE[iWIndices.z] + iWeights.wwww*iPos*4PALETTE[iWIndices.w];
			tPos += tPos2;
)";

constexpr const char V_SKINNED_N[] = R"(			tPos = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];
			tPos2 = iWeights.zzzz*iPos*4PALETTE[iWIndices.z] + iWeights.wwww*iPos*4PALETTE[iWIndices.w];
			tPos += tPos2;
			N = iWeights.xxxx*iNorm*3PALETTE[iWIndices.x] + iWeights.yyyy*iNorm*3PALETTE[iWIndices.y];
			N2 = iWeights.zzzz*iNorm*3PALETTE[iWIndices.z] + iWeights.wwww*iNorm*3PALETTE[iWIndices.w];
			N += N2;
			N = normalise(N);
)";

constexpr const char V_DRAWN[] = R"(			rPos = tPos *4 REFLEC;
			oPos = rPos *4 VIEWPROJ;
)";

constexpr const char M_UV[] = R"(		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
)";

// The texture and the bump map at the fractional part of the coordinate, the bump unpacked.
constexpr const char P_SAMPLE[] = R"(			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			bump = sample(1,map.xy);
			bump = HalfScale(bump);
)";

// Render-state lines shared by the families.
constexpr const char S_ALPHA_TEST[] = R"(			AlphaTest True
			AlphaRef 0x0F
			AlphaFunc Greater
)";

constexpr const char S_TEX_BUMP[] = R"(			Texture[0] Tex
			Texture[1] Bump
			TextureCoordinate[0] TexCoo0
)";

constexpr const char S_ADDITIVE[] = R"(			Blend True
			SrcBlend One
			DstBlend One
			ZBuffer True
			ZBufferWrite False
)";

// 1: the material texture, unlit.
constexpr const char FLAT_D[] = R"(
)";

constexpr const char FLAT_B[] = R"(		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			Out = sample(0,map.xy);
		[RENDER_STATE]
			Blend False
)";

// 2: the ambient term; with the directional light, the alpha reference from the running script.
constexpr const char AMB_D[] = R"(	PSVECTOR Ambient;
)";

constexpr const char AMB_B[] = R"(		[SHADER]
			map = coord(Tex0);
			map.xy = frac(map.xy);
			col = sample(0,map.xy);
			Out.rgb = col.rgb * Ambient.rgb;
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
)";

constexpr const char S_DEPTH_WRITE[] = R"(			ZBufferWrite True
)";

constexpr const char DAMB_D[] = R"(	VECTOR LightDir;
	PSVECTOR Color;
	PSVECTOR Ambient;
	CONST med=0.5,0.5,0.5,0.0;
	PSCONST value_one=1.0,1.0,1.0,0.0;
)";

constexpr const char DAMB_V[] = R"(			u = LightDir;
			u.w = 0.0;
			u = normalise(u);
			w = RelativeToNormal(u,N);
)";

constexpr const char DIR_DIFFUSE[] = R"(		[DIFFUSE]
			oDiffuse = med + med * w;
)";

constexpr const char DAMB_P[] = R"(		[SHADER]
)";

constexpr const char DAMB_P2[] = R"(			dir = Diffuse;
			dir = HalfScale(dir);
			b.x = (bump | dir);
			b.x = 2.0 * b.x;
			b.x = max(b.x,0.0);
			light.rgb = Ambient.rgb + Color.rgb * b.xxx;
			Out.rgb = col.rgb * light.rgb;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
)";

constexpr const char S_ALPHA_TEST_VAR[] = R"(			AlphaTest True
			AlphaRef VAR
			AlphaFunc Greater
)";

// 3: two point lights per vertex, their tangent-space directions against the bump map.
constexpr const char BUMP_D[] = R"(	VECTOR Light;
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
)";

constexpr const char BUMP_V[] = R"(			T = tangent(N,up);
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
)";

constexpr const char BUMP_B[] = R"(		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = med + med * l1;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1 = l2;
		[SHADER]
)";

constexpr const char BUMP_P[] = R"(			d1 = Specular;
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
)";

// 4: a point light per vertex on morphing meshes.
constexpr const char VTX_LIGHT_D[] = R"(	VECTOR Color;
	VECTOR Range;
	PSCONST value_one=1.0,1.0,1.0,0.0;
)";

constexpr const char NEGATE_N[] = R"(			N = -N;
)";

constexpr const char VTX_LIGHT_V[] = R"(			u = Light - tPos;
			u.w = 0.0;
			dist.w = norm(u);
			u = normalise(u);
			w = RelativeToNormal(u,N);
			dist.x = w.z * Attenuation.x / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
			dist.x = clamp(dist.x,0.0,1.0);
)";

constexpr const char VTX_LIGHT_COLOR[] = R"(			lighted = Color * dist.xxxx;
)";

constexpr const char VTX_LIGHT_WHITE[] = R"(			lighted = dist.xxxx;
)";

constexpr const char VTX_LIGHT_B[] = R"(		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = med + med * w;
)";

constexpr const char VTX_LIGHT_P[] = R"(			dir = Specular;
			dir = HalfScale(dir);
			b.x = (bump | dir);
			b.x = max(b.x,0.0);
			light = Diffuse;
)";

constexpr const char VTX_LIGHT_P2[] = R"(			Out.rgb = col.rgb * light.rgb * b.xxx;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
)";

// 5: a point light per pixel, with range and fall-off, or a directional light.
constexpr const char PIX_LIGHT_D[] = R"(	PSVECTOR Color;
	PSVECTOR Range;
	PSCONST value_one=1.0,1.0,1.0,0.0;
)";

// The vector to the light goes out unnormalised (scaled into the colour's range: 8192 units each
// way), so that it interpolates exactly across a face however large, and the pixel stage normalises
// it: a direction normalised per vertex and interpolated is far off over large triangles (a world
// object clipped by the light split comes back with its coplanar faces merged).
constexpr const char PIX_LIGHT_V[] = R"(			u = Light - tPos;
			u.w = 0.0;
			u = u * 0.0001220703125;
			w = RelativeToNormal(u,N);
)";

constexpr const char PIX_LIGHT_M1[] = R"(		[MAPPING1]
			oTexture1.xyz = tPos.xyz - Light.xyz;
			oTexture1.w = Attenuation.x;
)";

constexpr const char PIX_LIGHT_RANGE[] = R"(			lv = coord(Tex1);
			dist.w = norm(lv.xyz);
			if (dist.w > Range.x) discard;
)";

constexpr const char PIX_LIGHT_P[] = R"(			dir = Diffuse;
			dir = HalfScale(dir);
			b.x = (bump | dir);
)";

// The point lights' direction comes unnormalised (PIX_LIGHT_V): normalised here, per pixel.
constexpr const char PIX_LIGHT_P_POINT[] = R"(			dir = Diffuse;
			dir = HalfScale(dir);
			dir = normalise(dir);
			b.x = (bump | dir);
)";

constexpr const char PIX_LIGHT_ATT[] = R"(			dist.x = lv.w / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
			b.x = b.x * dist.x;
)";

constexpr const char PIX_LIGHT_ATT_NO_RANGE[] = R"(			lv = coord(Tex1);
			dist.w = norm(lv.xyz);
			dist.x = lv.w / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
			b.x = b.x * dist.x;
)";

constexpr const char DOUBLE[] = R"(			b.x = 2.0 * b.x;
)";

constexpr const char MAX0[] = R"(			b.x = max(b.x,0.0);
)";

constexpr const char PIX_LIGHT_COLOR[] = R"(			light = Color;
)";

constexpr const char PIX_LIGHT_OUT[] = R"(			res = col * light;
			Out.rgb = res.rgb * b.xxx;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
)";

constexpr const char DIRECTIONAL_D[] = R"(	VECTOR LightDir;
	PSVECTOR Color;
	CONST med=0.5,0.5,0.5,0.0;
	PSCONST value_one=1.0,1.0,1.0,0.0;
)";

// The spot map: Spot projected through REF, scaled by Radius about 0.5, zero outside the map and
// behind the light (w <= 0, where the divide by w would project the map backwards).
constexpr const char SPM_D[] = R"(	TEXTURE Spot;
	MATRIX REF;
	PSVECTOR Radius;
	PSCONST pszero=0.0,0.0,0.0,0.0;
)";

constexpr const char SPM_M2[] = R"(		[MAPPING2]
			oTexture2 = tPos *4 REF;
)";

constexpr const char SPM_PROJECT[] = R"(			sp = coord(Tex2);
			sp.w = 1.0 / sp.w;
			sp.xy = sp.xy * sp.ww;
			sp.xy = sp.xy * Radius.xy + vec2(0.5,0.5);
)";

constexpr const char SPM_SAMPLE2[] = R"(			spot = sample(2,sp.xy);
)";

constexpr const char SPM_SAMPLE3[] = R"(			spot = sample(3,sp.xy);
)";

constexpr const char SPM_BOUNDS[] = R"(			if (sp.w <= 0.0) spot = pszero;
			if (sp.x < 0.0) spot = pszero;
			if (sp.y < 0.0) spot = pszero;
			if (sp.x > 1.0) spot = pszero;
			if (sp.y > 1.0) spot = pszero;
)";

constexpr const char SPM_TIMES[] = R"(			light = light * spot;
)";

constexpr const char SPM_LIGHT[] = R"(			light = spot;
)";

constexpr const char S_SPOT[] = R"(			Texture[2] Spot
)";

constexpr const char S_SPOT3[] = R"(			Texture[3] Spot
)";

// 7: the skinned environment reflection.
constexpr const char BUMP2_D[] = R"(	TEXTURE Env;
	VECTOR Camera;
	VECTOR Factor;
	PSCONST psenv=0.2,0.2,0.8,1.0;
)";

constexpr const char BUMP2_V[] = R"(			e = tPos - Camera;
			e.w = 0.0;
			e = normalise(e);
			nn = N;
			k.x = (e | nn);
			r = e - 2.0 * k.xxxx * nn;
)";

constexpr const char BUMP2_M1[] = R"(		[MAPPING1]
			oTexture1.x = 0.5 - 0.5 * r.x;
			oTexture1.y = 0.5 + 0.5 * r.y;
			oTexture1.z = Factor.x;
			oTexture1.w = 0.0;
)";

constexpr const char BUMP2_P[] = R"(			eu = coord(Tex1);
			eu.xy = eu.xy + bump.xy * psenv.xy;
			env = sample(2,eu.xy);
			Out.rgb = col.rgb * light.rgb * b.xxx + env.rgb * eu.zzz;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
)";

constexpr const char S_BUMP2[] = R"(			Texture[0] Tex
			Texture[1] Bump
			Texture[2] Env
			TextureCoordinate[0] TexCoo0
)";

constexpr const char S_BUMP2_SPM[] = R"(			Texture[0] Tex
			Texture[1] Bump
			Texture[2] Env
			Texture[3] Spot
			TextureCoordinate[0] TexCoo0
)";

// 8: bump with environment map.
constexpr const char ENV_D[] = R"(	TEXTURE Env;
	VECTOR Ambient;
	VECTOR Color;
	VECTOR VECLIGHT;
	VECTOR CAMERA;
	CONST med=0.5,0.3;
	PSCONST psone=0.2,0.2,0.8,1.0;
)";

constexpr const char ENV_V_LIT[] = R"(			s.x = (N | VECLIGHT);
			s.x = max(s.x,0.0);
			lighted = Ambient + Color * s.xxxx;
)";

constexpr const char ENV_V_AMB[] = R"(			lighted = Ambient;
)";

constexpr const char ENV_V[] = R"(			e = tPos - CAMERA;
			e.w = 0.0;
			e = normalise(e);
			k.x = (e | N);
			r = e - 2.0 * k.xxxx * N;
)";

constexpr const char ENV_B[] = R"(		[DIFFUSE]
			oDiffuse = lighted;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.x = med.x + med.x * r.x;
			oTexture1.y = med.x + med.y * r.y;
		[SHADER]
)";

constexpr const char ENV_P[] = R"(			eu = coord(Tex1);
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
)";

// 9: water: two ripple sums, the texture and the clamped reflection.
constexpr const char WATER_D[] = R"(	TEXTURE Tex;
	TEXTURE Env;
	TEXTURE Bump;
	PSVECTOR Color;
	PSVECTOR SCALE;
	PSVECTOR PARAMS;
	PSVECTOR PARAMS2;
	PSVECTOR PARAMS3;
)";

constexpr const char WATER_V[] = R"(			rPos = tPos *4 REFLEC;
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
)";

constexpr const char WATER_BUMP_P[] = R"(			bump = sample(2,uv.xy);
			bump = HalfScale(bump);
			rip.xy = rip.xy + bump.xy * PARAMS.zw;
)";

constexpr const char WATER_P[] = R"(			cp = coord(Tex1);
			cp.xy = cp.xy + rip.xy;
			cp.w = 1.0 / cp.w;
			cp.xy = cp.xy * cp.ww;
			ref.xy = SCALE.xy * cp.xy + vec2(0.5,0.5);
			ref.xy = clamp(ref.xy,0.0,1.0);
			env = sample(1,ref.xy);
			col = sample(0,uv.xy);
)";

constexpr const char WATER_OUT[] = R"(			Out.rgb = env.rgb + col.rgb;
			Out.rgb = Out.rgb * Color.rgb;
			Out.a = col.a;
)";

constexpr const char WATER_S[] = R"(		[RENDER_STATE]
			Blend False
			ZBuffer True
			ZBufferWrite True
			Texture[0] Tex
			Texture[1] Env
			Texture[2] Bump
			TextureCoordinate[0] TexCoo0
)";

// 11: shadow volumes: extruded away from the light, no pixel section.
constexpr const char VOLUME_D[] = R"(	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX VIEW;
	MATRIX PROJNEARPLANE;
	VECTOR VSParams;
	PSVECTOR PSParams;
	CONST zero;
)";

constexpr const char D_WORLD[] = R"(	MATRIX WORLD;
)";

constexpr const char INSIDE_D[] = R"(	VECTOR Len;
	VECTOR ZNear;
)";

constexpr const char VOLUME_V_N_PLAIN[] = R"(			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
)";

constexpr const char VOLUME_V[] = R"(			u = tPos - Light;
			u = normalise(u);
			u.w = zero.x;
			s.x = (u | N);
			s.x = slt( s.x , VAR.y );
)";

constexpr const char VOLUME_LEN[] = R"(			s.x = s.x * iTexture0.x * VAR.x;
			u = tPos + s.xxxx * u;
			s = u *4 VIEW;
			p = u;
			if ( s.z > VAR.z )
			{
				p = u;
			}
			else
			{
				p = u *4 PROJNEARPLANE;
			}
			oPos = p *4 VIEWPROJ;
)";

constexpr const char INSIDE_LEN[] = R"(			s.x = s.x * iTexture0.x * Len.x;
			u = tPos + s.xxxx * u;
			s = u *4 VIEW;
			p = u;
			if ( s.z > ZNear.x )
			{
				p = u;
			}
			else
			{
				p = u *4 PROJNEARPLANE;
			}
			oPos = p *4 VIEWPROJ;
)";

constexpr const char VOLUME_S[] = R"(		[RENDER_STATE]
			ShadeMode Flat
			ZBuffer True
			ZBufferWrite False
			RenderTarget TwoSided
			TextureCoordinate[0] TexCoo0
)";

// 12: the reflection lookup.
constexpr const char REF_D[] = R"(	TEXTURE Tex;
	TEXTURE Phong;
	MATRIX LIGHT;
	VECTOR Camera;
	CONST cst=0.075,0.075,0.075,0.0;
	PSCONST psone=1.0,1.0,1.0,0.63;
)";

constexpr const char REF_V[] = R"(			n = N *3 VIEWPROJ;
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
)";

constexpr const char REF_B[] = R"(		[DIFFUSE]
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
)";

// 13: fixed stage operations.
constexpr const char LIGHTMAPS_D[] = R"(	TEXTURE LightTex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR Decal;
	VECTOR VSParams;
	PSVECTOR PSParams;
)";

constexpr const char LIGHTMAPS_B[] = R"(			tPos = iPos *4 WORLD;
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy + Decal.xy;
		[RENDER_STATE]
			Blend True
			SrcBlend DstColor
			DstBlend SrcColor
			ZBufferWrite False
			Texture[0] LightTex
			TextureCoordinate[0] TexCoo0
			ColorOp[0] Modulate
			ColorArg1[0] Texture
			ColorArg2[0] Diffuse
)";

constexpr const char VEGETALS_D[] = R"(	TEXTURE Tex;
	TEXTURE Shadow;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR Decal;
	VECTOR VSParams;
	PSVECTOR PSParams;
)";

constexpr const char VEGETALS_B[] = R"(			tPos = iPos *4 WORLD;
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy + Decal.xy;
		[RENDER_STATE]
			ZBufferWrite False
			Texture[0] Tex
			Texture[1] Shadow
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			ColorOp[0] Modulate
			ColorArg1[0] Texture
			ColorArg2[0] Diffuse
			ColorOp[1] Modulate
			ColorArg1[1] Texture
			ColorArg2[1] Current
			AlphaTest True
			AlphaRef 0x96
			AlphaFunc Greater
)";

// 14: point clouds.
constexpr const char CLOUD_D[] = R"(	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX MODEL;
	MATRIX WORLDVIEW;
	VECTOR PSIZE;
)";

constexpr const char CLOUD_DRAWN_D[] = R"(	MATRIX REFLEC;
	MATRIX VIEWPROJ;
	PSVECTOR Color;
)";

constexpr const char CLOUD_V[] = R"(			oPos = iPos *4 MODEL;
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
)";

constexpr const char CLOUD_P[] = R"(			map = coord(Tex0);
			if (map.x < 0.0) discard;
			if (map.y < 0.0) discard;
			if (map.x > 1.0) discard;
			if (map.y > 1.0) discard;
			col = sample(0,map.xy);
			if (col.a < 0.5) discard;
)";

// The per-object parameters every script but the plain cloud declares.
constexpr const char CLOUD_PARAMS_D[] = R"(	VECTOR VSParams;
	PSVECTOR PSParams;
)";

constexpr const char CLOUD_SHADOW_D[] = R"(	VECTOR LIGHTPOS;
	VECTOR MULTI;
)";

constexpr const char CLOUD_SHADOW_M1[] = R"(		[MAPPING1]
			wPos = iPos *4 WORLD;
			lv = wPos - LIGHTPOS;
			lv.w = 0.0;
			sd.x = norm(lv);
			oTexture1.x = sd.x * MULTI.x;
)";

constexpr const char CLOUD_LIGHT_D[] = R"(	VECTOR Light;
	VECTOR Attenuation;
	PSVECTOR Range;
)";

constexpr const char CLOUD_LIGHT_M1[] = R"(		[MAPPING1]
			wPos = iPos *4 WORLD;
			lv = wPos - Light;
			oTexture1.xyz = lv.xyz;
			oTexture1.w = Attenuation.x;
			sv = wPos - LIGHTPOS;
			sv.w = 0.0;
			sd.x = norm(sv);
)";

constexpr const char CLOUD_LIGHT_P[] = R"(			lv = coord(Tex1);
			dist.w = norm(lv.xyz);
			if (dist.w > Range.x) discard;
			dist.x = lv.w / dist.w;
			dist = CompleteFallOffRange(Range,dist.x);
)";

constexpr const char CLOUD_LIGHT_OUT[] = R"(			Out.rgb = Diffuse.rgb * Color.rgb * dist.xxx;
			Out.a = col.a;
)";

// 15: the depth-of-field blur, one whole text.
constexpr const char DOF_T[] = R"([VERTEXFORMAT]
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
)";
constexpr const char CLOUD_SM_D[] = R"(	VECTOR LIGHTPOS;
	VECTOR MULTI;
)";

constexpr const char CLOUD_DEPTH_M3[] = R"(		[MAPPING3]
			oTexture3.x = sd.x * MULTI.x - MULTI.z;
)";

constexpr const char CLOUD_SM1_D[] = R"(	TEXTURE Shd;
	MATRIX REF;
)";

constexpr const char CLOUD_SM1_M2[] = R"(		[MAPPING2]
			oTexture2 = wPos *4 REF;
)";

constexpr const char CLOUD_SM1_P[] = R"(			dep = coord(Tex3);
			sc = coord(Tex2);
			sc = ProcessShadowCoord(sc);
			sh.x = CalculateShadowMappingIntegrate(sc,dep.x,1);
			if (sh.x < 0.5) discard;
)";

constexpr const char CLOUD_SM4_D[] = R"(	TEXTURE Shd1;
	TEXTURE Shd2;
	TEXTURE Shd3;
	TEXTURE Shd4;
	MATRIX REF1;
	MATRIX REF2;
	MATRIX REF3;
	MATRIX REF4;
)";

constexpr const char CLOUD_SM4_M[] = R"(		[MAPPING2]
			oTexture2 = wPos *4 REF1;
		[MAPPING4]
			oTexture4 = wPos *4 REF2;
		[MAPPING5]
			oTexture5 = wPos *4 REF3;
		[MAPPING6]
			oTexture6 = wPos *4 REF4;
)";

constexpr const char CLOUD_SM4_P[] = R"(			dep = coord(Tex3);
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
)";

constexpr const char CLOUD_SHADOW_OUT[] = R"(			dep = coord(Tex1);
			Out = ValueToRGB(dep.x);
		[RENDER_STATE]
			Blend False
			ZBuffer True
			ZBufferWrite True
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
)";

constexpr const char CLOUD_PLAIN_OUT[] = R"(			Out.rgb = Diffuse.rgb * Color.rgb;
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
)";

constexpr const char CLOUD_LIGHT_S[] = R"(		[RENDER_STATE]
			Blend True
			SrcBlend One
			DstBlend One
			ZBuffer True
			ZBufferWrite False
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
)";

constexpr const char S_SHD[] = R"(			Texture[1] Shd
)";

constexpr const char S_SHD4[] = R"(			Texture[1] Shd1
			Texture[2] Shd2
			Texture[3] Shd3
			Texture[4] Shd4
)";

// 10: shadow maps. The depth writers store the distance to LIGHTPOS times MULTI.x as a colour; the
// receivers keep only the fragments a map shadows and change no colour (Zero, One), so a pass sees
// which fragments survive through its stencil.
constexpr const char SM_D[] = R"(	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR VSParams;
	PSVECTOR PSParams;
	TEXTURE Tex;
	VECTOR LIGHTPOS;
	VECTOR MULTI;
)";

constexpr const char SM_ONE_D[] = R"(	TEXTURE Shd;
	MATRIX REF;
	PSCONST psone=1.0,1.0,1.0,1.0;
)";

constexpr const char SM_FOUR_D[] = R"(	TEXTURE Shd1;
	TEXTURE Shd2;
	TEXTURE Shd3;
	TEXTURE Shd4;
	MATRIX REF1;
	MATRIX REF2;
	MATRIX REF3;
	MATRIX REF4;
	PSCONST psone=1.0,1.0,1.0,1.0;
)";

constexpr const char SM_TREE_CST[] = R"(	CONST cst=0.00001;
)";

// The tree effects take the whole transform from the palette entry of the first blend index.
constexpr const char SM_V_TREE[] = R"(			tPos = iPos *4 PALETTE[iWIndices.x];
)";

// The writers and the receivers send the vector from the light times MULTI.x and take its length per
// pixel: the vector interpolates exactly across a face however large, a distance does not (the light
// split's merged cells span 40 units), and a map written one way and read the other would disagree.
constexpr const char SM_V[] = R"(			oPos = tPos *4 VIEWPROJ;
			lv = tPos - LIGHTPOS;
			lv.w = 0.0;
)";

// What a receiver's bias needs beyond MULTI.z, into slp: x the light vector along the normal times
// MULTI.x (the face's plane distance from the light, exact across a flat face), y the width of one
// map texel per unit of distance (a perspective map), z minus its constant width times MULTI.x (an
// orthographic one). The map passes send the texel's width in LIGHTPOS.w, positive for a
// perspective map, negative for an orthographic one, 0 for none.
#define SHD_SLOPE_V(v)                                                                                              \
    "\t\t\tslp.x = (N | " v ");\n\t\t\tslp.x = slp.x * MULTI.x;\n\t\t\tslp.y = max(LIGHTPOS.w,0.0);\n"          \
    "\t\t\tslp.z = min(LIGHTPOS.w,0.0);\n\t\t\tslp.z = slp.z * MULTI.x;\n"

// The receiving tree's normal from the same palette entry as its position.
constexpr const char SM_V_TREE_N[] = R"(			N = iNorm *3 PALETTE[iWIndices.x];
			N = normalise(N);
)";

#define SHD_VECTOR(set, v)                                                                                        \
    "\t\t\toTexture" set ".x = " v ".x * MULTI.x;\n\t\t\toTexture" set ".y = " v ".y * MULTI.x;\n\t\t\toTexture" set \
    ".z = " v ".z * MULTI.x;\n"

constexpr const char SM_M_DEPTH[] = "\t\t[MAPPING1]\n" SHD_VECTOR("1", "lv");

constexpr const char SM_M_COMPARED[] = "\t\t[MAPPING1]\n" SHD_VECTOR("1", "lv") "\t\t\toTexture1.w = MULTI.z;\n";
constexpr const char SM_V_SLOPE[] = SHD_SLOPE_V("lv");

// The slope set `set` of a receiver (SHD_SLOPE_V), its w left to `w` when given.
std::string slopeMapping(int set, const char* w = nullptr)
{
    const std::string c = "\t\t\toTexture" + std::to_string(set);
    return "\t\t[MAPPING" + std::to_string(set) + "]\n" + c + ".x = slp.x;\n" + c + ".y = slp.y;\n" + c + ".z = slp.z;\n" +
           (w != nullptr ? c + ".w = " + w + ";\n" : std::string());
}

// The compared depth of coordinate set `set` (SHD_VECTOR plus the bias in w) into dep.x (into dep.z
// without the slope term, for the soft tests' spread), less a
// slope term from set `slope` (slopeMapping): one map texel's width at the pixel's distance times
// the tangent of the light's incidence, at most 4.5. A fixed bias leaves the texels of a face
// that meets the light at a grazing angle shadowing themselves; a face turned to the light keeps
// the bias alone, so contact shadows stay where they meet.
std::string depthAt(int set, int slope)
{
    return "\t\t\tdep = coord(Tex" + std::to_string(set) + ");\n\t\t\tdep.x = norm(dep.xyz);\n\t\t\tslp = coord(Tex" +
           std::to_string(slope) + R"();
			slp.x = abs(slp.x);
			sln.y = 0.01 * dep.x;
			slp.x = max(slp.x,sln.y);
			sln.x = dep.x * dep.x;
			sln.y = slp.x * slp.x;
			sln.x = sln.x - sln.y;
			sln.x = max(sln.x,0.0);
			sln.x = sqrt(sln.x);
			sln.x = sln.x / slp.x;
			sln.x = min(sln.x,4.5);
			sln.y = slp.y * dep.x;
			sln.y = sln.y - slp.z;
			sln.x = sln.x * sln.y;
			dep.x = dep.x - dep.w;
			dep.z = dep.x;
			dep.x = dep.x - sln.x;
)";
}

constexpr const char SM_M_ONE[] = R"(		[MAPPING2]
			oTexture2 = tPos *4 REF;
)";

constexpr const char SM_M_FOUR[] = R"(		[MAPPING2]
			oTexture2 = tPos *4 REF1;
		[MAPPING3]
			oTexture3 = tPos *4 REF2;
		[MAPPING4]
			oTexture4 = tPos *4 REF3;
		[MAPPING5]
			oTexture5 = tPos *4 REF4;
)";

// The texel at the fractional coordinate from `stage`; texels below alpha 0.1 are cut out.
std::string smCutOut(int stage)
{
    return "\t\t\tmap = coord(Tex0);\n\t\t\tmap.xy = frac(map.xy);\n\t\t\tcol = sample(" + std::to_string(stage) +
           ",map.xy);\n\t\t\tif (col.a < 0.1) discard;\n";
}

constexpr const char SM_P_DEPTH[] = R"(			dep = coord(Tex1);
			dep.x = norm(dep.xyz);
			Out = ValueToRGB(dep.x);
		[RENDER_STATE]
			Blend False
			ZBuffer True
			ZBufferWrite True
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
)";

// Outside the view square the bounds decide a hard test whatever the texel holds: such a coordinate
// becomes 0 (bv.x then holds 0), still outside, so that the test reads one texel at hand for all
// of them in place of a far one each, and its bounds still decide.
#define SHD_ASIDE "\t\t\tbv.x = BoundsView(sc);\n\t\t\tif (bv.x < 0.5) sc = bv.xxxx;\n"

constexpr const char SM_P_ONE_BEHIND[] = R"(			sc = coord(Tex2);
			if (sc.z < 0.0) discard;
)";

constexpr const char SM_P_ONE[] = R"(			sc = coord(Tex2);
			sc = ProcessShadowCoord(sc);
)" SHD_ASIDE R"(			sh.x = CalculateShadowMapping(sc,dep.x,0);
			if (sh.x < 0.5) discard;
			Out = psone;
)";

constexpr const char SM_P_FOUR[] = R"(			sc = coord(Tex2);
			sc = ProcessShadowCoord(sc);
)" SHD_ASIDE R"(			sh.x = CalculateShadowMapping(sc,dep.x,0);
			sc = coord(Tex3);
			sc = ProcessShadowCoord(sc);
)" SHD_ASIDE R"(			sh.y = CalculateShadowMapping(sc,dep.x,1);
			sc = coord(Tex4);
			sc = ProcessShadowCoord(sc);
)" SHD_ASIDE R"(			sh.z = CalculateShadowMapping(sc,dep.x,2);
			sc = coord(Tex5);
			sc = ProcessShadowCoord(sc);
)" SHD_ASIDE R"(			sh.w = CalculateShadowMapping(sc,dep.x,3);
			sh.x = max(sh.x,sh.y);
			sh.z = max(sh.z,sh.w);
			sh.x = max(sh.x,sh.z);
			if (sh.x < 0.5) discard;
			Out = psone;
)";

constexpr const char SM_S_RECEIVER[] = R"(		[RENDER_STATE]
			Blend True
			SrcBlend Zero
			DstBlend One
			ZBuffer True
			ZBufferWrite False
)";

constexpr const char SM_S_ONE[] = R"(			Texture[0] Shd
			Texture[1] Tex
			TextureCoordinate[0] TexCoo0
)";

constexpr const char SM_S_FOUR[] = R"(			Texture[0] Shd1
			Texture[1] Shd2
			Texture[2] Shd3
			Texture[3] Shd4
			Texture[4] Tex
			TextureCoordinate[0] TexCoo0
)";

constexpr const char SHADER_SECTION[] = "\t\t[SHADER]\n";
constexpr const char STATE_SECTION[] = "\t\t[RENDER_STATE]\n";
constexpr const char END[] = "[END]\n";

// 6: the shadow tests of the lit members: one map (Shd through REF) or four (Shd1..Shd4 through
// REF1..REF4) from texture stage 2 on; the compared depth and the map coordinates go out from
// coordinate set 2 on.
constexpr const char SHD_ONE_D[] = R"(	TEXTURE Shd;
	MATRIX REF;
	VECTOR LIGHTPOS;
	VECTOR MULTI;
)";

constexpr const char SHD_FOUR_D[] = R"(	TEXTURE Shd1;
	TEXTURE Shd2;
	TEXTURE Shd3;
	TEXTURE Shd4;
	MATRIX REF1;
	MATRIX REF2;
	MATRIX REF3;
	MATRIX REF4;
	VECTOR LIGHTPOS;
	VECTOR MULTI;
)";

// The soft members' light term scaled by the lit fraction.
constexpr const char SOFT_SCALE[] = R"(			b.x = b.x * cs.x;
)";

constexpr const char SHD_V[] = "\t\t\tsl = tPos - LIGHTPOS;\n\t\t\tsl.w = 0.0;\n" SHD_SLOPE_V("sl");

// SHADOW_VALUE: the integrated one-map test left in sh.x for the colour, nothing discarded.
// SHADOW_ONE_SOFT: the soft one-map test, its lit fraction in cs.x, discarded below 0.01.
// SHADOW_SPOT_SOFT, SHADOW_FOUR_SOFT: the smaller soft test on the one map or on each of the four.
enum ShadowTest {
    NO_SHADOW,
    SHADOW_ONE,
    SHADOW_SPOT,
    SHADOW_FOUR,
    SHADOW_VALUE,
    SHADOW_ONE_SOFT,
    SHADOW_SPOT_SOFT,
    SHADOW_FOUR_SOFT
};

bool isSoft(ShadowTest t)
{
    return t == SHADOW_ONE_SOFT || t == SHADOW_SPOT_SOFT || t == SHADOW_FOUR_SOFT;
}

bool fourMaps(ShadowTest t)
{
    return t == SHADOW_FOUR || t == SHADOW_FOUR_SOFT;
}

// Where a member's shadow test goes: the first coordinate set (the compared depth, then the map
// coordinates) and the first texture stage (the maps).
struct ShadowPlace {
    int coordinate = 2;
    int stage = 2;
};

// The set after the map coordinates carries what the bias's slope term needs (slopeMapping).
int slopeSet(ShadowTest t, ShadowPlace at)
{
    return at.coordinate + 1 + (fourMaps(t) ? 4 : 1);
}

constexpr const char SHD_SOFT_D[] = R"(	PSCONST value_zero=0.0,0.0,0.0,0.0;
	PSCONST pszero=0.0,0.0,0.0,0.0;
	PSCONST psone=1.0,1.0,1.0,1.0;
)";

// One soft tap at sc.xy + (dx, dy) x k: cnt.x gains 1 when the depth lies behind the stored distance
// there and the tap is inside the map's view square. A tap outside counts nothing whatever it reads,
// so it reads at 0, one texel at hand for all of them, in place of a far one.
std::string softTap(double dx, double dy, int stage)
{
    char offset[96];
    std::snprintf(offset, sizeof offset, "vec2(%.4f,%.4f)", dx, dy);
    return std::string("\t\t\tto = sc;\n\t\t\tto.xy = sc.xy + ") + offset +
           " * kk.xx;\n"
           "\t\t\tbv.x = BoundsView(to);\n\t\t\tif (bv.x < 0.5) to = pszero;\n"
           "\t\t\tts = sample(" + std::to_string(stage) + ",to.xy);\n\t\t\tts = RGBToValue(ts);\n\t\t\thit = pszero;\n"
           "\t\t\tif (dep.x > ts.x) hit = psone;\n\t\t\thit.x = hit.x * bv.x;\n"
           "\t\t\tring.x = ring.x + hit.x;\n";
}

// The centre read of a soft test at sc. Below the square's z (behind the map's origin) every tap
// has that z too, so none counts whatever the centre holds: the centre then reads at 0 as they do.
std::string softCentre(int stage)
{
    return "\t\t\tto = sc;\n\t\t\tif (sc.z < 0.001) to = pszero;\n\t\t\tts = sample(" + std::to_string(stage) +
           ",to.xy);\n";
}

// The soft one-map test: centre weight 3, five rings of four taps (diagonal 0.0005, 0.0013, 0.002 and
// axial 0.0009, 0.0017 times the spread k) weighted 1.5, 1, 1, 2.5, 2; a whole ring counts nothing
// within 0.05 of a map edge; cs.x = 1 - total / 35.
// With depthBesideUv the blur comes from coordinate set 0's w, the compared depth from set 3, its
// slope from set 4 and the map coordinate from set at.coordinate. Below 0.01 the fragment goes, unless `discards` is false.
std::string softOne(ShadowPlace at, bool depthBesideUv = false, bool discards = true)
{
    std::string text = depthBesideUv ? depthAt(3, 4) + "\t\t\tto = coord(Tex0);\n\t\t\tdep.y = to.w;\n\t\t\tsc = coord(Tex" +
                                           std::to_string(at.coordinate) + ");\n\t\t\tsc = ProcessShadowCoord(sc);\n"
                                     : depthAt(at.coordinate, at.coordinate + 2) + "\t\t\tdep.y = slp.w;\n\t\t\tsc = coord(Tex" +
                                           std::to_string(at.coordinate + 1) + ");\n\t\t\tsc = ProcessShadowCoord(sc);\n";
    text += softCentre(at.stage);
    text += R"(			ts = RGBToValue(ts);
			z0.x = dep.x - ts.x;
			hit = pszero;
			if (z0.x > 0.0) hit = psone;
			bv.x = BoundsView(sc);
			tot.x = hit.x * bv.x;
			tot.x = 3.0 * tot.x;
			kk.x = dep.z - ts.x;
			if (kk.x < 0.0) kk = psone;
			kk.x = 2000.0 * kk.x;
			kk.x = kk.x * dep.x;
			kk.x = kk.x * dep.x;
			kk.x = kk.x * dep.y;
			edge = psone;
			if (sc.x < 0.05) edge = pszero;
			if (sc.y < 0.05) edge = pszero;
			if (sc.x > 0.95) edge = pszero;
			if (sc.y > 0.95) edge = pszero;
)";
    struct Ring {
        double distance, weight;
        bool diagonal;
    } const rings[] = {{0.0005, 1.5, true}, {0.0009, 1, false}, {0.0013, 1, true}, {0.0017, 2.5, false}, {0.002, 2, true}};
    for (const Ring& r : rings) {
        text += "\t\t\tring = pszero;\n";
        const double d = r.distance;
        if (r.diagonal)
            text += softTap(d, d, at.stage) + softTap(-d, d, at.stage) + softTap(d, -d, at.stage) + softTap(-d, -d, at.stage);
        else
            text += softTap(d, 0, at.stage) + softTap(-d, 0, at.stage) + softTap(0, d, at.stage) + softTap(0, -d, at.stage);
        char weight[64];
        std::snprintf(weight, sizeof weight, "\t\t\tring.x = %.1f * ring.x;\n", r.weight);
        text += weight;
        text += "\t\t\tring.x = ring.x * edge.x;\n\t\t\ttot.x = tot.x + ring.x;\n";
    }
    text += R"(			cs.x = tot.x * 0.0285714;
			cs.x = 1.0 - cs.x;
)";
    return discards ? text + "\t\t\tif (cs.x < 0.01) discard;\n" : text;
}

// The smaller soft test of map coordinate `coordinate` on `stage`: the centre (weight 1) and two
// rings, diagonal at ringA and axial at ringB times the spread 100 x (depth - stored) x spreadW,
// weighted 1 and 2; cm.x = 1 - total / 13. The spread takes the depth less MULTI.z alone (dep.z), and
// a centre the map lights takes none: there depth - stored is only the bias and the texel's error,
// and taps that far off a face the light grazes read the same face nearer, shadowing it.
std::string softSmall(int coordinate, int stage, double ringA, double ringB, const char* spreadW)
{
    std::string text = "\t\t\tsc = coord(Tex" + std::to_string(coordinate) + ");\n\t\t\tsc = ProcessShadowCoord(sc);\n";
    text += softCentre(stage);
    text += R"(			ts = RGBToValue(ts);
			z0.x = dep.x - ts.x;
			hit = pszero;
			if (z0.x > 0.0) hit = psone;
			bv.x = BoundsView(sc);
			tot.x = hit.x * bv.x;
			kk.x = dep.z - ts.x;
			kk.x = 100.0 * kk.x;
			kk.x = kk.x * hit.x;
)";
    text += std::string("\t\t\tkk.x = kk.x * ") + spreadW + ";\n";
    text += "\t\t\tring = pszero;\n" + softTap(ringA, ringA, stage) + softTap(-ringA, ringA, stage) +
            softTap(ringA, -ringA, stage) + softTap(-ringA, -ringA, stage) + "\t\t\ttot.x = tot.x + ring.x;\n";
    text += "\t\t\tring = pszero;\n" + softTap(ringB, 0, stage) + softTap(-ringB, 0, stage) + softTap(0, ringB, stage) +
            softTap(0, -ringB, stage) + "\t\t\tring.x = 2.0 * ring.x;\n\t\t\ttot.x = tot.x + ring.x;\n";
    text += "\t\t\tcm.x = tot.x * 0.0769231;\n\t\t\tcm.x = 1.0 - cm.x;\n";
    return text;
}

// _SPOT_SOFT: the spread from the map coordinate's w; _FOURTY_SOFT: w = 21 x FALLOFF.x + depth^2 x 80
// on each map, the four results multiplied. Below 0.01 the fragment goes.
std::string softSpotOrFour(ShadowTest t, ShadowPlace at)
{
    std::string text = depthAt(at.coordinate, slopeSet(t, at));
    if (t == SHADOW_SPOT_SOFT) {
        text += softSmall(at.coordinate + 1, at.stage, 0.001, 0.004, "sc.w");
        text += "\t\t\tcs.x = cm.x;\n";
    } else {
        text += R"(			fw.x = dep.x * dep.x;
			fw.x = 80.0 * fw.x;
			fo.x = 21.0 * FALLOFF.x;
			fw.x = fw.x + fo.x;
			cs = psone;
)";
        for (int k = 0; k < 4; ++k)
            text += softSmall(at.coordinate + 1 + k, at.stage + k, 0.001, 0.0045, "fw.x") + "\t\t\tcs.x = cs.x * cm.x;\n";
    }
    return text + "\t\t\tif (cs.x < 0.01) discard;\n";
}

std::string number(int n)
{
    return std::to_string(n);
}

// The spot map declares REF already: the one-map test of a _SPOTM member projects through it too.
std::string shadowDeclarations(ShadowTest t, bool refDeclared = false)
{
    if (t == NO_SHADOW)
        return "";
    std::string text = fourMaps(t) ? SHD_FOUR_D : SHD_ONE_D;
    if (isSoft(t))
        text += SHD_SOFT_D;
    if (t == SHADOW_SPOT_SOFT || t == SHADOW_FOUR_SOFT)
        text += "\tPSVECTOR FALLOFF;\n";
    if (refDeclared && !fourMaps(t))
        text.erase(text.find("\tMATRIX REF;\n"), std::strlen("\tMATRIX REF;\n"));
    // The spot map declares pszero as well.
    const std::string zero = "\tPSCONST pszero=0.0,0.0,0.0,0.0;\n";
    if (refDeclared && text.find(zero) != std::string::npos)
        text.erase(text.find(zero), zero.size());
    return text;
}

const char* shadowVertex(ShadowTest t)
{
    return t == NO_SHADOW ? "" : SHD_V;
}

std::string shadowMappings(ShadowTest t, ShadowPlace at = {})
{
    if (t == NO_SHADOW)
        return "";
    const std::string c = number(at.coordinate);
    std::string text = "\t\t[MAPPING" + c + "]\n";
    text += std::string("\t\t\toTexture") + c + ".x = sl.x * MULTI.x;\n\t\t\toTexture" + c + ".y = sl.y * MULTI.x;\n\t\t\toTexture" +
            c + ".z = sl.z * MULTI.x;\n\t\t\toTexture" + c + ".w = MULTI.z;\n";
    const int maps = fourMaps(t) ? 4 : 1;
    for (int k = 0; k < maps; ++k) {
        const std::string m = number(at.coordinate + 1 + k);
        text += "\t\t[MAPPING" + m + "]\n\t\t\toTexture" + m + " = tPos *4 REF" + (maps == 1 ? "" : number(k + 1)) + ";\n";
    }
    // The soft test's blur goes in the slope set's w: the depth's set is full.
    return text + slopeMapping(slopeSet(t, at), t == SHADOW_ONE_SOFT ? "MULTI.y" : nullptr);
}

// _ONE: the integrated test keeps what it finds lit; _SPOT and _FOURTY: the plain test drops what
// any map finds shadowed.
std::string shadowPixel(ShadowTest t, ShadowPlace at = {})
{
    if (t == NO_SHADOW)
        return "";
    if (t == SHADOW_ONE_SOFT)
        return softOne(at);
    if (isSoft(t))
        return softSpotOrFour(t, at);
    std::string text = depthAt(at.coordinate, slopeSet(t, at));
    const int maps = t == SHADOW_FOUR ? 4 : 1;
    for (int k = 0; k < maps; ++k) {
        text += "\t\t\tsc = coord(Tex" + number(at.coordinate + 1 + k) + ");\n\t\t\tsc = ProcessShadowCoord(sc);\n" SHD_ASIDE;
        text += std::string("\t\t\tsh.x = ") + (t == SHADOW_ONE || t == SHADOW_VALUE ? "CalculateShadowMappingIntegrate" : "CalculateShadowMapping") +
                "(sc,dep.x," + number(at.stage + k) + ");\n";
        if (t == SHADOW_ONE)
            text += "\t\t\tif (sh.x < 0.5) discard;\n";
        else if (t != SHADOW_VALUE)
            text += "\t\t\tif (sh.x > 0.5) discard;\n";
    }
    return text;
}

std::string shadowStates(ShadowTest t, ShadowPlace at = {})
{
    if (t == NO_SHADOW)
        return "";
    if (!fourMaps(t))
        return "\t\t\tTexture[" + number(at.stage) + "] Shd\n";
    std::string text;
    for (int k = 0; k < 4; ++k)
        text += "\t\t\tTexture[" + number(at.stage + k) + "] Shd" + number(k + 1) + "\n";
    return text;
}

enum Variant { PLAIN, MORPH, SKINNED };

std::string head(const char* format, Variant variant)
{
    std::string text = std::string("[VERTEXFORMAT]\n\t") + format + "\n[DEFINES]\n";
    if (variant == MORPH)
        text += D_MORPH;
    else if (variant == SKINNED)
        text += D_SKINNED;
    return text;
}

std::string head(Variant variant)
{
    return head(variant == MORPH ? "MORPH" : variant == SKINNED ? "XYZ NORMAL BLEND TEX0" : "XYZ NORMAL TEX0", variant);
}

std::string technique(const char* word = "Model3")
{
    return std::string("[TECHNIQUE] ") + word + "\n\t[PASS0]\n\t\t[POSITION]\n";
}

// World position (and normal) of the variant.
const char* vertex(Variant variant, bool normal)
{
    switch (variant) {
    case MORPH: return normal ? V_MORPH_N : V_MORPH;
    case SKINNED: return normal ? V_SKINNED_N : V_SKINNED;
    default: return normal ? V_PLAIN_N : V_PLAIN;
    }
}

// 1: the material texture, unlit.
std::string flat(Variant v)
{
    return head(v) + D_OBJECT + D_TEX_BUMP + technique() + vertex(v, false) + V_DRAWN + M_UV + FLAT_B + S_TEX_BUMP +
           S_ALPHA_TEST + END;
}

// The ambient members' shadow test, the light members' turned round: the light's own pass has
// already drawn the light where it reaches (a light-mapped object's map holds it everywhere), so the
// ambient term goes only where the map shadows the point. One map: the integrated test gives 0 in
// the shadow; four maps: the plain test gives 1 in the shadow of any of them (0 outside its square).
std::string shadowedOnlyPixel(ShadowTest t, ShadowPlace at = {})
{
    std::string text = depthAt(at.coordinate, slopeSet(t, at));
    const int maps = t == SHADOW_FOUR ? 4 : 1;
    for (int k = 0; k < maps; ++k) {
        text += "\t\t\tsc = coord(Tex" + number(at.coordinate + 1 + k) + ");\n\t\t\tsc = ProcessShadowCoord(sc);\n";
        text += std::string("\t\t\tsh.x = ") + (maps == 1 ? "CalculateShadowMappingIntegrate" : "CalculateShadowMapping") +
                "(sc,dep.x," + number(at.stage + k) + ");\n";
        if (maps > 1)
            text += k == 0 ? "\t\t\tsh.y = sh.x;\n" : "\t\t\tsh.y = sh.y + sh.x;\n";
    }
    text += maps == 1 ? "\t\t\tif (sh.x > 0.5) discard;\n" : "\t\t\tif (sh.y < 0.5) discard;\n";
    return text;
}

// 2: texture times Ambient; the morph and skinned ones also write depth; the shadowed ones test one
// map or four first.
std::string ambient(Variant v, bool writesDepth, ShadowTest t = NO_SHADOW)
{
    std::string body = AMB_B;
    if (t != NO_SHADOW)
        body.insert(body.find('\n') + 1, shadowedOnlyPixel(t));
    return head(v) + D_OBJECT + D_TEX_BUMP + AMB_D + shadowDeclarations(t) + technique() + vertex(v, t != NO_SHADOW) +
           shadowVertex(t) + V_DRAWN + M_UV + shadowMappings(t) + body + (writesDepth ? S_DEPTH_WRITE : "") +
           S_TEX_BUMP + shadowStates(t) + S_ALPHA_TEST + END;
}

// 2: ambient plus the directional light, alpha reference from the running script.
std::string directionalAmbient(Variant v)
{
    return head(v) + D_OBJECT + D_TEX_BUMP + DAMB_D + technique() + vertex(v, true) + DAMB_V + V_DRAWN + DIR_DIFFUSE +
           M_UV + SHADER_SECTION + P_SAMPLE + DAMB_P2 + S_TEX_BUMP + S_ALPHA_TEST_VAR + END;
}

// 3: two point lights per vertex.
std::string twoLights()
{
    return head(PLAIN) + D_OBJECT + D_TEX_BUMP + BUMP_D + technique() + V_PLAIN_N + BUMP_V + V_DRAWN + BUMP_B + P_SAMPLE +
           BUMP_P + S_TEX_BUMP + S_ALPHA_TEST + END;
}

// 4: per-vertex point light on morphing meshes (negated normal for the PLAIN ones); with a spot map
// the projected spot texture takes the light colour's place.
std::string vertexLight(bool negate, bool spotMap, ShadowTest t = NO_SHADOW)
{
    // With both, the map test keeps stage 2 and the spot texture moves to stage 3.
    const bool both = spotMap && t != NO_SHADOW;
    const ShadowPlace at{spotMap ? 3 : 2, 2};
    return head(MORPH) + D_OBJECT + D_TEX_BUMP + D_POINT_LIGHT + VTX_LIGHT_D + (spotMap ? SPM_D : "") +
           shadowDeclarations(t, spotMap) + technique() + V_MORPH_N + (negate ? NEGATE_N : "") + VTX_LIGHT_V +
           (spotMap ? VTX_LIGHT_WHITE : VTX_LIGHT_COLOR) + shadowVertex(t) + V_DRAWN + VTX_LIGHT_B + M_UV +
           (spotMap ? SPM_M2 : "") + shadowMappings(t, at) + SHADER_SECTION + shadowPixel(t, at) + P_SAMPLE +
           VTX_LIGHT_P +
           (spotMap ? std::string(SPM_PROJECT) + (both ? SPM_SAMPLE3 : SPM_SAMPLE2) + SPM_BOUNDS + SPM_TIMES
                    : std::string()) +
           (isSoft(t) ? SOFT_SCALE : "") + VTX_LIGHT_P2 + STATE_SECTION + S_ADDITIVE + S_TEX_BUMP +
           (spotMap ? (both ? S_SPOT3 : S_SPOT) : "") +
           shadowStates(t, at) + S_ALPHA_TEST + END;
}

enum PixelLight { POINT_LIGHT, POINT_LIGHT_SINGLE, DIRECTIONAL };

// 5: per-pixel light, point (doubled or not) or directional; with a spot map the projected spot
// texture takes the light colour's place.
std::string pixelLight(Variant v, PixelLight kind, bool spotMap, ShadowTest t = NO_SHADOW)
{
    const bool point = kind != DIRECTIONAL;
    const bool both = spotMap && t != NO_SHADOW;  // the spot texture then on stage 3
    const ShadowPlace at{spotMap ? 3 : 2, 2};
    std::string text = head(v) + D_OBJECT + D_TEX_BUMP;
    text += point ? std::string(D_POINT_LIGHT) + PIX_LIGHT_D : std::string(DIRECTIONAL_D);
    if (spotMap)
        text += SPM_D;
    text += shadowDeclarations(t, spotMap);
    text += technique() + vertex(v, true) + (point ? PIX_LIGHT_V : DAMB_V) + shadowVertex(t) + V_DRAWN + DIR_DIFFUSE +
            M_UV;
    if (point)
        text += PIX_LIGHT_M1;
    if (spotMap)
        text += SPM_M2;
    text += shadowMappings(t, at);
    text += SHADER_SECTION;
    text += shadowPixel(t, at);
    if (point && !spotMap)
        text += PIX_LIGHT_RANGE;
    text += std::string(P_SAMPLE) + (point ? PIX_LIGHT_P_POINT : PIX_LIGHT_P);
    if (point)
        text += spotMap ? PIX_LIGHT_ATT_NO_RANGE : PIX_LIGHT_ATT;
    if (kind != POINT_LIGHT_SINGLE)
        text += DOUBLE;
    text += MAX0;
    text += spotMap ? std::string(SPM_PROJECT) + (both ? SPM_SAMPLE3 : SPM_SAMPLE2) + SPM_BOUNDS + SPM_LIGHT
                    : std::string(PIX_LIGHT_COLOR);
    if (isSoft(t))
        text += SOFT_SCALE;
    return text + PIX_LIGHT_OUT + STATE_SECTION + S_ADDITIVE + S_TEX_BUMP + (spotMap ? (both ? S_SPOT3 : S_SPOT) : "") +
           shadowStates(t, at) + S_ALPHA_TEST + END;
}

// The detailed soft member of 5/6: texture coordinate, compared depth and blur in coordinate set 0,
// the light vector and attenuation in set 1, the map coordinate in set 2; the soft test first, its lit
// fraction scaling the light colour; no range cut; linear filters on the three stages.
std::string pixelLightOneSoftDetailed()
{
    const ShadowPlace at{2, 2};
    return head(PLAIN) + D_OBJECT + D_TEX_BUMP + D_POINT_LIGHT + PIX_LIGHT_D + shadowDeclarations(SHADOW_ONE_SOFT) +
           technique() + V_PLAIN_N + PIX_LIGHT_V + SHD_V + V_DRAWN + DIR_DIFFUSE +
           "\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n\t\t\toTexture0.w = MULTI.y;\n" + PIX_LIGHT_M1 +
           "\t\t[MAPPING2]\n\t\t\toTexture2 = tPos *4 REF;\n\t\t[MAPPING3]\n" SHD_VECTOR("3", "sl") "\t\t\toTexture3.w = MULTI.z;\n" +
           slopeMapping(4) + SHADER_SECTION + softOne(at, true) +
           "\t\t\tlight = Color;\n\t\t\tlight.rgb = light.rgb * cs.xxx;\n" + P_SAMPLE + PIX_LIGHT_P_POINT +
           "\t\t\tlv = coord(Tex1);\n\t\t\tdist.w = norm(lv.xyz);\n" + PIX_LIGHT_ATT + DOUBLE + MAX0 + PIX_LIGHT_OUT +
           STATE_SECTION + S_ADDITIVE + S_TEX_BUMP + shadowStates(SHADOW_ONE_SOFT, at) +
           "\t\t\tMip[0] Linear\n\t\t\tMin[0] Linear\n\t\t\tMag[0] Linear\n"
           "\t\t\tMip[1] Linear\n\t\t\tMin[1] Linear\n\t\t\tMag[1] Linear\n"
           "\t\t\tMip[2] Linear\n\t\t\tMin[2] Linear\n\t\t\tMag[2] Linear\n" +
           S_ALPHA_TEST + END;
}

// 5/6: the directional light plus Ambient, not blended, its light term times the one-map test value.
constexpr const char DMIX_OUT[] = R"(			light.rgb = Ambient.rgb + Color.rgb * b.xxx;
			Out.rgb = col.rgb * light.rgb;
			Out.rgb = min(Out.rgb,value_one.rgb);
			Out.a = col.a;
		[RENDER_STATE]
			Blend False
			ZBuffer True
)";

std::string directionalMix(Variant v, bool soft)
{
    // The mix members draw the ambient colour where the sun is shadowed: they scale the sun's term by
    // the test and drop no fragment, the soft one neither.
    const ShadowTest t = soft ? SHADOW_ONE_SOFT : SHADOW_VALUE;
    return head(v) + D_OBJECT + D_TEX_BUMP + DIRECTIONAL_D + AMB_D + shadowDeclarations(t) + technique() + vertex(v, true) +
           DAMB_V + shadowVertex(t) + V_DRAWN + DIR_DIFFUSE + M_UV + shadowMappings(t) + SHADER_SECTION +
           (soft ? softOne({}, false, false) : shadowPixel(t)) +
           P_SAMPLE + PIX_LIGHT_P + DOUBLE + MAX0 + (soft ? SOFT_SCALE : "\t\t\tb.x = b.x * sh.x;\n") + DMIX_OUT +
           S_TEX_BUMP + shadowStates(t) + S_ALPHA_TEST + END;
}

// 7: skinned point light per vertex with the environment reflection.
std::string skinnedBump(bool spotMap, ShadowTest t = NO_SHADOW)
{
    // Env holds stage 2 and the spot texture 3: the maps come after them.
    const ShadowPlace at{spotMap ? 3 : 2, spotMap ? 4 : 3};
    // A skinned object's stored normals point into it (it is drawn with the front faces culled, and
    // the plain display lights it with the sun's own direction): the light and the reflection take
    // the negated normal, the side the eye sees.
    return head(SKINNED) + D_OBJECT + D_TEX_BUMP + D_POINT_LIGHT + VTX_LIGHT_D + BUMP2_D + (spotMap ? SPM_D : "") +
           shadowDeclarations(t, spotMap) + technique() + V_SKINNED_N + NEGATE_N + VTX_LIGHT_V +
           (spotMap ? VTX_LIGHT_WHITE : VTX_LIGHT_COLOR) + shadowVertex(t) + BUMP2_V + V_DRAWN + VTX_LIGHT_B + M_UV +
           BUMP2_M1 + (spotMap ? SPM_M2 : "") + shadowMappings(t, at) + SHADER_SECTION + shadowPixel(t, at) + P_SAMPLE +
           VTX_LIGHT_P + (spotMap ? std::string(SPM_PROJECT) + SPM_SAMPLE3 + SPM_BOUNDS + SPM_TIMES : std::string()) +
           (isSoft(t) ? SOFT_SCALE : "") + BUMP2_P + STATE_SECTION + S_ADDITIVE + (spotMap ? S_BUMP2_SPM : S_BUMP2) + shadowStates(t, at) +
           S_ALPHA_TEST + END;
}

// 8: bump with environment map, lit by VECLIGHT or ambient only.
std::string environmentMap(Variant v, bool lit)
{
    return head(v) + D_OBJECT + D_TEX_BUMP + ENV_D + technique() + vertex(v, true) + (lit ? ENV_V_LIT : ENV_V_AMB) + ENV_V +
           V_DRAWN + ENV_B + P_SAMPLE + ENV_P + S_ALPHA_TEST + END;
}

// 8, shadowed: the one-map members keep the ambient part of the vertex colour (sent as the specular
// colour) and scale the rest by the test value, writing depth; the four-map members drop what a map
// shadows. The maps follow Env, from stage 3 on; the bump offset scales by pss.
std::string environmentMapShadowed(Variant v, ShadowTest t)
{
    const ShadowPlace at{2, 3};
    std::string declarations = ENV_D;
    declarations.replace(declarations.find("psone"), 5, "pss");
    std::string mappings = ENV_B;
    mappings.erase(mappings.find("\t\t[SHADER]\n"));
    std::string pixel = ENV_P;
    pixel.replace(pixel.find("psone"), 5, "pss");
    const bool keepsAmbient = !fourMaps(t);
    if (keepsAmbient) {
        const char* value = t == SHADOW_ONE_SOFT ? "cs" : "sh";
        pixel.replace(pixel.find("\t\t\tOut.rgb = Out.rgb * Diffuse.rgb;\n"),
                      std::strlen("\t\t\tOut.rgb = Out.rgb * Diffuse.rgb;\n"),
                      std::string("\t\t\tlit = Diffuse - Specular;\n\t\t\tlit.rgb = lit.rgb * ") + value +
                          ".xxx;\n\t\t\tlit.rgb = lit.rgb + Specular.rgb;\n\t\t\tOut.rgb = Out.rgb * lit.rgb;\n");
        pixel.replace(pixel.find("\t\t\tZBuffer True\n"), std::strlen("\t\t\tZBuffer True\n"),
                      "\t\t\tZBuffer True\n\t\t\tZBufferWrite True\n");
    }
    return head(v) + D_OBJECT + D_TEX_BUMP + declarations + shadowDeclarations(t) + technique() + vertex(v, true) +
           ENV_V_LIT + shadowVertex(t) + ENV_V + V_DRAWN + mappings +
           (keepsAmbient ? "\t\t[SPECULAR]\n\t\t\toSpecular = Ambient;\n" : "") + shadowMappings(t, at) +
           SHADER_SECTION + shadowPixel(t, at) + P_SAMPLE + pixel + shadowStates(t, at) + S_ALPHA_TEST + END;
}

// 9: water, with or without the bump map (the ambient members compute alike; their passes set
// another Color).
std::string water(bool bump)
{
    return head(PLAIN) + D_OBJECT + WATER_D + technique() + V_PLAIN + WATER_V + (bump ? WATER_BUMP_P : "") + WATER_P +
           WATER_OUT + WATER_S + END;
}

// 9, one map: Tex, Env, Shd, Bump on stages 0 to 3; the colour keeps Ambient in shadow and reaches
// the full reflection plus texture where the (integrated or soft) test value is 1.
std::string waterShadowed(bool bump, bool soft)
{
    const ShadowTest t = soft ? SHADOW_ONE_SOFT : SHADOW_VALUE;
    const ShadowPlace at{3, 2};
    std::string stages = WATER_V;
    const size_t shader = stages.find("\t\t[SHADER]\n");
    stages.insert(shader, shadowMappings(t, at));
    std::string bumpSample = WATER_BUMP_P;
    bumpSample.replace(bumpSample.find("sample(2,"), 9, "sample(3,");
    std::string states = WATER_S;
    states.replace(states.find("\t\t\tTexture[2] Bump\n"), std::strlen("\t\t\tTexture[2] Bump\n"),
                   shadowStates(t, at) + "\t\t\tTexture[3] Bump\n");
    const std::string value = soft ? "cs" : "sh";
    const std::string shade = "\t\t\tlt.rgb = psmed.zzz - Ambient.rgb;\n\t\t\tlt.rgb = lt.rgb * " + value +
                              ".xxx;\n\t\t\tlt.rgb = lt.rgb + Ambient.rgb;\n\t\t\tOut.rgb = Out.rgb * lt.rgb;\n";
    return head(PLAIN) + D_OBJECT + WATER_D + "\tPSVECTOR Ambient;\n\tPSCONST psmed=0.5,0.5,1.0,1.0;\n" +
           shadowDeclarations(t) + technique() + V_PLAIN_N + shadowVertex(t) + stages + shadowPixel(t, at) +
           (bump ? bumpSample : std::string()) + WATER_P + WATER_OUT + shade + states + END;
}

// 11: shadow volumes.
std::string shadowVolume(Variant v, bool inside)
{
    std::string text = head(v) + VOLUME_D;
    if (v != SKINNED)
        text += D_WORLD;
    if (inside)
        text += INSIDE_D;
    text += technique(inside ? "All cards" : "Model3");
    text += v == PLAIN ? VOLUME_V_N_PLAIN : vertex(v, true);
    return text + VOLUME_V + (inside ? INSIDE_LEN : VOLUME_LEN) + VOLUME_S + END;
}

// 12: reflection lookup.
std::string reflection(Variant v)
{
    return head(v) + D_OBJECT + REF_D + technique() + vertex(v, true) + REF_V + V_DRAWN + REF_B + END;
}

enum Cloud { CLOUD_PLAIN, CLOUD_SHADOWS, CLOUD_SM1, CLOUD_SM4 };

// 14: point clouds.
std::string pointCloud(Cloud kind)
{
    std::string text = head("XYZ DIFFUSE TEX0", PLAIN) + CLOUD_D;
    if (kind != CLOUD_SHADOWS)
        text += CLOUD_DRAWN_D;
    if (kind == CLOUD_SHADOWS)
        text += CLOUD_SHADOW_D;
    if (kind == CLOUD_SM1 || kind == CLOUD_SM4)
        text += std::string(CLOUD_LIGHT_D) + CLOUD_SM_D + (kind == CLOUD_SM1 ? CLOUD_SM1_D : CLOUD_SM4_D);
    if (kind != CLOUD_PLAIN)
        text += CLOUD_PARAMS_D;
    text += technique() + CLOUD_V;
    switch (kind) {
    case CLOUD_PLAIN: return text + SHADER_SECTION + CLOUD_P + CLOUD_PLAIN_OUT + END;
    case CLOUD_SHADOWS: return text + CLOUD_SHADOW_M1 + SHADER_SECTION + CLOUD_P + CLOUD_SHADOW_OUT + END;
    case CLOUD_SM1:
        return text + CLOUD_LIGHT_M1 + CLOUD_SM1_M2 + CLOUD_DEPTH_M3 + SHADER_SECTION + CLOUD_P + CLOUD_LIGHT_P +
               CLOUD_SM1_P + CLOUD_LIGHT_OUT + CLOUD_LIGHT_S + S_SHD + END;
    case CLOUD_SM4:
        return text + CLOUD_LIGHT_M1 + CLOUD_SM4_M + CLOUD_DEPTH_M3 + SHADER_SECTION + CLOUD_P + CLOUD_LIGHT_P +
               CLOUD_SM4_P + CLOUD_LIGHT_OUT + CLOUD_LIGHT_S + S_SHD4 + END;
    }
    return text;
}

enum ShadowMapKind { SM_DEPTH, SM_ONE, SM_ONE_FRONT, SM_FOUR };

// 10: shadow maps (SM_ONE_FRONT: the one-map test that also drops what lies behind the map's origin).
std::string shadowMap(Variant v, ShadowMapKind kind)
{
    std::string text = head(v) + SM_D;
    if (kind == SM_ONE || kind == SM_ONE_FRONT)
        text += SM_ONE_D;
    else if (kind == SM_FOUR)
        text += SM_FOUR_D;
    if (v == SKINNED && kind != SM_DEPTH && kind != SM_ONE)
        text += SM_TREE_CST;
    text += technique();
    // The receivers take the normal too, for their bias.
    const bool receiver = kind != SM_DEPTH;
    text += v == SKINNED ? std::string(SM_V_TREE) + (receiver ? SM_V_TREE_N : "") : vertex(v, receiver);
    text += SM_V;
    if (kind == SM_DEPTH)
        return text + M_UV + SM_M_DEPTH + SHADER_SECTION + smCutOut(0) + SM_P_DEPTH + END;
    const int slope = kind == SM_FOUR ? 6 : 3;
    text += std::string(SM_V_SLOPE) + M_UV + SM_M_COMPARED + (kind == SM_FOUR ? SM_M_FOUR : SM_M_ONE) + slopeMapping(slope) +
            SHADER_SECTION;
    if (kind == SM_FOUR)
        return text + smCutOut(4) + depthAt(1, slope) + SM_P_FOUR + SM_S_RECEIVER + SM_S_FOUR + END;
    text += smCutOut(1);
    if (kind == SM_ONE_FRONT)
        text += SM_P_ONE_BEHIND;
    return text + depthAt(1, slope) + SM_P_ONE + SM_S_RECEIVER + SM_S_ONE + END;
}

struct Texts {
    std::string text[BUILTIN_OWNED_SLOTS];
    Texts();
};

Texts::Texts()
{
    text[EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS] = pointCloud(CLOUD_SHADOWS);
    text[EFFECT_SCRIPT_SHADER_POINTCLOUD_SM1] = pointCloud(CLOUD_SM1);
    text[EFFECT_SCRIPT_SHADER_POINTCLOUD_SM4] = pointCloud(CLOUD_SM4);
    text[EFFECT_SCRIPT_SHADER_POINTCLOUD] = pointCloud(CLOUD_PLAIN);
    text[EFFECT_SCRIPT_SHADER_DOF] = DOF_T;
    text[EFFECT_SCRIPT_FLAT] = flat(PLAIN);
    text[EFFECT_SCRIPT_FLAT_MORPH] = flat(MORPH);
    text[SHADOWMAPPING1] = shadowMap(PLAIN, SM_ONE_FRONT);
    text[SHADOWMAPPING4] = shadowMap(PLAIN, SM_FOUR);
    text[SHADOWMAPPINGS] = shadowMap(PLAIN, SM_ONE);
    text[SHADOWZBUFFER] = shadowMap(PLAIN, SM_DEPTH);
    text[SHADOWMAPPING1_MORPH] = shadowMap(MORPH, SM_ONE_FRONT);
    text[SHADOWMAPPING4_MORPH] = shadowMap(MORPH, SM_FOUR);
    text[SHADOWMAPPINGS_MORPH] = shadowMap(MORPH, SM_ONE);
    text[SHADOWZBUFFER_MORPH] = shadowMap(MORPH, SM_DEPTH);
    text[SHADOWMAPPING1_TREE] = shadowMap(SKINNED, SM_ONE_FRONT);
    text[SHADOWMAPPING4_TREE] = shadowMap(SKINNED, SM_FOUR);
    text[SHADOWMAPPINGS_TREE] = shadowMap(SKINNED, SM_ONE);
    text[SHADOWZBUFFER_TREE] = shadowMap(SKINNED, SM_DEPTH);
    text[EFFECT_SCRIPT_SHADOWVEGETALS] =
        head("XYZ DIFFUSE TEX0 TEX1", PLAIN) + VEGETALS_D + technique("All Cards") + VEGETALS_B + END;
    text[EFFECT_SCRIPT_REF] = reflection(PLAIN);
    text[EFFECT_SCRIPT_REF_MORPH] = reflection(MORPH);
    text[EFFECT_SCRIPT_WATER_AMB_BASIC] = water(false);
    text[EFFECT_SCRIPT_WATER_BASIC] = water(false);
    text[EFFECT_SCRIPT_WATER_AMB_BUMP] = water(true);
    text[EFFECT_SCRIPT_WATER_BUMP] = water(true);
    text[EFFECT_SCRIPT_BUMP] = twoLights();
    text[EFFECT_SCRIPT_MORPH_EMPTY_BASIC] = vertexLight(false, false);
    text[EFFECT_SCRIPT_MORPH_PLAIN_BASIC] = vertexLight(true, false);
    text[EFFECT_SCRIPT_SHADOW_MORPH] = shadowVolume(MORPH, false);
    text[EFFECT_SCRIPT_MORPH_AMB] = ambient(MORPH, true);
    text[EFFECT_SCRIPT_BUMP2_BASIC] = skinnedBump(false);
    text[EFFECT_SCRIPT_BUMP2_AMB] = ambient(SKINNED, true);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_BASIC] = environmentMap(PLAIN, true);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC] = environmentMap(MORPH, true);
    text[EFFECT_SCRIPT_BUMPWO_BASIC] = pixelLight(PLAIN, POINT_LIGHT, false);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_BASIC] = pixelLight(MORPH, POINT_LIGHT, false);
    text[EFFECT_SCRIPT_BUMPWO_A_BASIC] = pixelLight(PLAIN, POINT_LIGHT_SINGLE, false);
    text[EFFECT_SCRIPT_BUMPWO_A_MORPH_BASIC] = pixelLight(MORPH, POINT_LIGHT_SINGLE, false);
    text[EFFECT_SCRIPT_BUMPWO_D_BASIC] = pixelLight(PLAIN, DIRECTIONAL, false);
    text[EFFECT_SCRIPT_BUMPWO_D_MORPH_BASIC] = pixelLight(MORPH, DIRECTIONAL, false);
    text[EFFECT_SCRIPT_SHADOWS_INSIDE] = shadowVolume(PLAIN, true);
    text[EFFECT_SCRIPT_LIGHTMAPS] = head("XYZ DIFFUSE TEX0", PLAIN) + LIGHTMAPS_D + technique("All Cards") + LIGHTMAPS_B + END;
    text[EFFECT_SCRIPT_BUMPWO_D_AMB] = directionalAmbient(PLAIN);
    text[EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH] = directionalAmbient(MORPH);
    text[EFFECT_SCRIPT_AMBIENT] = ambient(PLAIN, false);
    text[EFFECT_SCRIPT_AMBIENT_MORPH] = ambient(MORPH, false);
    text[EFFECT_SCRIPT_SHADOWOBJTREE] = shadowVolume(SKINNED, false);
    text[EFFECT_SCRIPT_SHADOWVOLUM] = shadowVolume(PLAIN, false);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_AMB] = environmentMap(PLAIN, false);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB] = environmentMap(MORPH, false);
    text[EFFECT_SCRIPT_MORPH_EMPTY_SPM] = vertexLight(false, true);
    text[EFFECT_SCRIPT_MORPH_PLAIN_SPM] = vertexLight(true, true);
    text[EFFECT_SCRIPT_BUMP2_SPM] = skinnedBump(true);
    text[EFFECT_SCRIPT_BUMPWO_SPM] = pixelLight(PLAIN, POINT_LIGHT, true);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_SPM] = pixelLight(MORPH, POINT_LIGHT, true);
    text[EFFECT_SCRIPT_MORPH_EMPTY_ONE] = vertexLight(false, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_MORPH_PLAIN_ONE] = vertexLight(true, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_MORPH_EMPTY_FOURTY] = vertexLight(false, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_MORPH_PLAIN_FOURTY] = vertexLight(true, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_MORPH_EMPTY_SPOT] = vertexLight(false, false, SHADOW_SPOT);
    text[EFFECT_SCRIPT_MORPH_PLAIN_SPOT] = vertexLight(true, false, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMPWO_ONE] = pixelLight(PLAIN, POINT_LIGHT, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_ONE] = pixelLight(MORPH, POINT_LIGHT, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMPWO_FOURTY] = pixelLight(PLAIN, POINT_LIGHT, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY] = pixelLight(MORPH, POINT_LIGHT, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMPWO_A_ONE] = pixelLight(PLAIN, POINT_LIGHT_SINGLE, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE] = pixelLight(MORPH, POINT_LIGHT_SINGLE, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMPWO_A_FOURTY] = pixelLight(PLAIN, POINT_LIGHT_SINGLE, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY] = pixelLight(MORPH, POINT_LIGHT_SINGLE, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMPWO_D_ONE] = pixelLight(PLAIN, DIRECTIONAL, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE] = pixelLight(MORPH, DIRECTIONAL, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMPWO_SPOT] = pixelLight(PLAIN, POINT_LIGHT, false, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_SPOT] = pixelLight(MORPH, POINT_LIGHT, false, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMP2_ONE] = skinnedBump(false, SHADOW_ONE);
    text[EFFECT_SCRIPT_BUMP2_FOURTY] = skinnedBump(false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMP2_SPOT] = skinnedBump(false, SHADOW_SPOT);
    text[EFFECT_SCRIPT_MORPH_EMPTY_SPOTM] = vertexLight(false, true, SHADOW_SPOT);
    text[EFFECT_SCRIPT_MORPH_PLAIN_SPOTM] = vertexLight(true, true, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMP2_SPOTM] = skinnedBump(true, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMPWO_SPOTM] = pixelLight(PLAIN, POINT_LIGHT, true, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM] = pixelLight(MORPH, POINT_LIGHT, true, SHADOW_SPOT);
    text[EFFECT_SCRIPT_BUMPWO_D_MIX_ONE] = directionalMix(PLAIN, false);
    text[EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE] = directionalMix(MORPH, false);
    text[EFFECT_SCRIPT_BUMPWO_D_MIX_ONE_SOFT] = directionalMix(PLAIN, true);
    text[EFFECT_SCRIPT_BUMPWO_D_MIX_MORPH_ONE_SOFT] = directionalMix(MORPH, true);
    text[EFFECT_SCRIPT_BUMP2_ONE_SOFT] = skinnedBump(false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_MORPH_EMPTY_ONE_SOFT] = vertexLight(false, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_MORPH_PLAIN_ONE_SOFT] = vertexLight(true, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_ONE_SOFT] = pixelLightOneSoftDetailed();
    text[EFFECT_SCRIPT_BUMPWO_MORPH_ONE_SOFT] = pixelLight(MORPH, POINT_LIGHT, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_A_ONE_SOFT] = pixelLight(PLAIN, POINT_LIGHT_SINGLE, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_A_MORPH_ONE_SOFT] = pixelLight(MORPH, POINT_LIGHT_SINGLE, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_D_ONE_SOFT] = pixelLight(PLAIN, DIRECTIONAL, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_D_MORPH_ONE_SOFT] = pixelLight(MORPH, DIRECTIONAL, false, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_MORPH_EMPTY_FOURTY_SOFT] = vertexLight(false, false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_MORPH_PLAIN_FOURTY_SOFT] = vertexLight(true, false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_BUMP2_FOURTY_SOFT] = skinnedBump(false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_FOURTY_SOFT] = pixelLight(PLAIN, POINT_LIGHT, false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_FOURTY_SOFT] = pixelLight(MORPH, POINT_LIGHT, false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_A_FOURTY_SOFT] = pixelLight(PLAIN, POINT_LIGHT_SINGLE, false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_A_MORPH_FOURTY_SOFT] = pixelLight(MORPH, POINT_LIGHT_SINGLE, false, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_MORPH_EMPTY_SPOT_SOFT] = vertexLight(false, false, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_MORPH_PLAIN_SPOT_SOFT] = vertexLight(true, false, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMP2_SPOT_SOFT] = skinnedBump(false, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_SPOT_SOFT] = pixelLight(PLAIN, POINT_LIGHT, false, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_SPOT_SOFT] = pixelLight(MORPH, POINT_LIGHT, false, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_MORPH_EMPTY_SPOTM_SOFT] = vertexLight(false, true, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_MORPH_PLAIN_SPOTM_SOFT] = vertexLight(true, true, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMP2_SPOTM_SOFT] = skinnedBump(true, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_SPOTM_SOFT] = pixelLight(PLAIN, POINT_LIGHT, true, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMPWO_MORPH_SPOTM_SOFT] = pixelLight(MORPH, POINT_LIGHT, true, SHADOW_SPOT_SOFT);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_ONE] = environmentMapShadowed(PLAIN, SHADOW_VALUE);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE] = environmentMapShadowed(MORPH, SHADOW_VALUE);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY] = environmentMapShadowed(PLAIN, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY] = environmentMapShadowed(MORPH, SHADOW_FOUR);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_ONE_SOFT] = environmentMapShadowed(PLAIN, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_ONE_SOFT] = environmentMapShadowed(MORPH, SHADOW_ONE_SOFT);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_FOURTY_SOFT] = environmentMapShadowed(PLAIN, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_FOURTY_SOFT] = environmentMapShadowed(MORPH, SHADOW_FOUR_SOFT);
    text[EFFECT_SCRIPT_WATER_ONE_BASIC] = waterShadowed(false, false);
    text[EFFECT_SCRIPT_WATER_ONE_BUMP] = waterShadowed(true, false);
    text[EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC] = waterShadowed(false, true);
    text[EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP] = waterShadowed(true, true);
    text[EFFECT_SCRIPT_AMBIENT_ONE] = ambient(PLAIN, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_AMBIENT_MORPH_ONE] = ambient(MORPH, false, SHADOW_ONE);
    text[EFFECT_SCRIPT_AMBIENT_FOURTY] = ambient(PLAIN, false, SHADOW_FOUR);
    text[EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY] = ambient(MORPH, false, SHADOW_FOUR);
}

// Assembled when an effect text is first asked for (a program that draws nothing never needs
// them), never changed afterwards.
const Texts& builtinEffectTextTable()
{
    static const Texts texts;
    return texts;
}

}  // namespace

const char* builtinEffectText(int32_t slot)
{
    if (slot < 0 || slot >= BUILTIN_OWNED_SLOTS)
        return nullptr;
    const Texts& texts = builtinEffectTextTable();
    return texts.text[slot].empty() ? nullptr : texts.text[slot].c_str();
}

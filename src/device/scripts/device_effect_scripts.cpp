/*
 * Holds the text of the device's built-in effects and lists them in one constant table of name,
 * flag and script. Each script declares a vertex layout and then a technique with a single pass.
 * Within a pass the position, diffuse and mapping sections work per vertex, the shader section
 * works per pixel on the interpolated results, and the render state section ties texture slots to
 * the declared textures. The scripts come in families whose members repeat the same arithmetic
 * with small differences, such as an alpha cut, morphing or a specular term. A change to shared
 * arithmetic therefore has to be carried through the whole family by hand.
 */
#include "device/scripts/device_effect_scripts.h"

// Each text as the effect-script reader takes it: a tab per level (technique, pass, section,
// statement), LF line ends.

namespace {

// Takes the vertex through WORLD and then VIEWPROJ, so the two matrices can be set separately.
// Names starting with i are vertex inputs and names starting with o are what the vertex part hands
// on. The number in sample(0,Tex0) is the texture slot, which Texture[0] binds to Tex, while Tex0
// is the interpolated coordinate set. The two numberings are independent, and later scripts mix
// them. Colour and alpha are both multiplied by the vertex colour.
constexpr const char kDiffuse[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			pos = iPos *4 WORLD;
			oPos = pos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out = Out * Diffuse;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// As kDiffuse with an alpha cut. The test runs before the multiplication by Diffuse, so only the
// texel's own alpha counts: a texel alpha of 0.5 with a vertex alpha of 0.1 is kept and comes out
// as 0.05, while a texel alpha of 0.05 is dropped whatever the vertex holds. The limit is a
// literal equal to the initial alphaReference of the device, and since no ALPHA vector is
// declared, changing that field does not reach this script.
constexpr const char kDiffuseat[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			pos = iPos *4 WORLD;
			oPos = pos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			if (Out.a<0.0625) discard;
			Out = Out * Diffuse;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Pixel result equal to kDiffuse, but the position is multiplied by one matrix only. MODEL must
// therefore already combine the world, view and projection transforms, because its product goes
// out as the final position.
constexpr const char kDiffusemdl[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out = Out * Diffuse;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Joins the single MODEL matrix of kDiffusemdl with the fixed cut of kDiffuseat. Here too the cut
// looks at the texel alpha before the vertex colour is applied, so fading an object through its
// vertex alpha does not make its pixels disappear at the limit.
constexpr const char kDiffuseatmdl[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			if (Out.a<0.0625) discard;
			Out = Out * Diffuse;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Untextured: the vertex layout has no coordinate set, there is no texture to bind, and the
// interpolated vertex colour is the output with its alpha. Vertices fed to it must be laid out
// without TEX0, unlike those of the other diffuse scripts.
constexpr const char kDiffuseonly[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE
[DEFINES]
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[SHADER]
			Out = Diffuse;
[END]
)";

// Positions go through PROJ alone, so they must already be in the space that matrix expects; no
// world or view step is applied. This text serves two rows of the table below, so an edit here
// changes both of them.
constexpr const char kQuads[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out = Out * Diffuse;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Differs from kQuads in its alpha: colour is texel times vertex colour, but alpha is written as
// 1.0. Neither the texture's alpha nor the vertex alpha gets out, so a blend mode that reads
// source alpha sees an opaque quad, and fading has to be done through the vertex rgb.
constexpr const char kQuadsblend[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.a = 1.0;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// The cut limit is adjustable here. ALPHA is a vertex-stage vector, so its x travels to the pixel
// stage in the unused z of coordinate set 0; being the same at each vertex, it is not altered by
// interpolation. The shader copies the set into tmp to reach both xy and z. Unlike kDiffuseat the
// test comes after the vertex colour is applied: texel alpha 0.5 times vertex alpha 0.1 gives
// 0.05, which a limit of 0.0625 drops.
constexpr const char kQuadsat[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
	VECTOR ALPHA;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[SHADER]
			tmp = coord(Tex0);
			Out = sample(0,tmp.xy);
			Out = Out * Diffuse;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Multiplies two textures, each read with its own coordinate set, and then the vertex colour.
// Alpha is multiplied in the same way, so a zero alpha in any of the three makes the pixel fully
// transparent. Texels of 0.5 and 0.5 under a vertex colour of 0.8 give 0.2.
constexpr const char kQuad2[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex;
	TEXTURE Tex2;
	MATRIX PROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			col1 = sample(0,Tex0);
			col2 = sample(1,Tex1);
			tmp = col1 * col2;
			Out = tmp * Diffuse;
		[RENDER_STATE]
			Texture[0] Tex
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// Reads one texture four times, at four coordinate sets supplied by the vertices, so the spread of
// the blur is decided by whoever fills them. The samples are added and not averaged: four texels
// of 0.5 sum to 2.0, and a vertex colour of 0.25 brings that back to 0.5. The weight therefore
// belongs in the vertex rgb. Alpha is overwritten with 1.0 last, after the sum and the
// multiplication have touched it.
constexpr const char kQuadblur[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1 TEX2 TEX3
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[MAPPING2]
			oTexture2.xy = iTexture2.xy;
		[MAPPING3]
			oTexture3.xy = iTexture3.xy;
		[SHADER]
			col1 = sample(0,Tex0);
			col2 = sample(0,Tex1);
			col3 = sample(0,Tex2);
			col4 = sample(0,Tex3);
			Out = col1 + col2 + col3 + col4;
			Out = Out * Diffuse;
			Out.a = 1.0;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
			TextureCoordinate[3] TexCoo3
[END]
)";

// The slot order is not the declaration order: slot 0 holds Colors, 1 holds Bump, 2 holds Vectors
// and 3 holds Tex, so in the shader col is the Colors texel and pix the Tex texel. dotbx2 combines
// the bump texel with the direction texel into a light factor, and the 2.0 brightens the result:
// pix 0.4 with a factor of 0.5 gives 0.4 again before col and the vertex rgb are applied. Alpha
// comes from the vertex alone. Coordinate sets must be filled to match the slots.
constexpr const char kQuadbump[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1 TEX2 TEX3
[DEFINES]
	TEXTURE Tex;
	TEXTURE Bump;
	TEXTURE Colors;
	TEXTURE Vectors;
	MATRIX PROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[MAPPING2]
			oTexture2.xy = iTexture2.xy;
		[MAPPING3]
			oTexture3.xy = iTexture3.xy;
		[SHADER]
			col = sample(0,Tex0);
			bump = sample(1,Tex1);
			dir = sample(2,Tex2);
			pix = sample(3,Tex3);
			tmp = dotbx2(bump,dir);
			Out.rgb = 2.0 * pix.rgb * tmp.rgb;
			Out.rgb = Out.rgb * col.rgb;
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.a = Diffuse.a;
		[RENDER_STATE]
			Texture[0] Colors
			Texture[1] Bump
			Texture[2] Vectors
			Texture[3] Tex
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
			TextureCoordinate[3] TexCoo3
[END]
)";

// A dependent read: the Bump texel shifts the coordinate at which Vectors is sampled, so the first
// sample has to be finished before the second. bx2 expands the texel from 0..1 to -1..1, which
// makes 0.5 the value for no shift. A bump component of 0.75 becomes 0.5 and moves the coordinate
// by 0.15 * 0.5 = 0.075. The colour is that second texel unchanged; from the vertex only the alpha
// is used.
constexpr const char kQuadspec[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Bump;
	TEXTURE Vectors;
	MATRIX PROJ;
	PSCONST psm=0.15,0.15;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 PROJ;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			pix = sample(0,Tex0);
			coo = coord(Tex1);
			pix = bx2(pix);
			coo.xy = coo.xy + psm.xy * pix.xy;
			Out = sample(1,coo.xy);
			Out.a = Diffuse.a;
		[RENDER_STATE]
			Texture[0] Bump
			Texture[1] Vectors
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// Sums shrunken copies of the texture in a loop that runs up to endwhile. val.x counts from 0 to 1
// in steps of PARAM.y, which must be above zero or the loop never ends; val.z grows by PARAM.x,
// and PARAM.w scales it into the vertical offset val.w. Each round reads four points: decal, and
// decal moved by either or both offsets. As decal is map times one minus the offset, the reads
// stay within 0..1. The weight is PARAM.z * (1 - val.x): a step of 0.25 gives four rounds weighted
// 1, 0.75, 0.5 and 0.25 times PARAM.z.
constexpr const char kQuadglow[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
	VECTOR ALPHA;
	PSVECTOR PARAM;
	PSCONST pszero;
	PSCONST psone=1.0,1.0,1.0,1.0;
[TECHNIQUE]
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
			coef = PARAM;
			col = pszero;
			val = pszero;
			while (val.x<1.0);
			val.w = val.z * coef.w;
			decal.xy = map.xy * (psone.xy - val.zw);
			val.y = 1.0 - val.x;
			val.y = coef.z * val.y;
			tmp.xy = val.zw + decal.xy;
			c = sample(0,tmp.xy);
			tmp.x = decal.x;
			tmp.y = val.w + decal.y;
			c += sample(0,tmp.xy);
			tmp.x = val.z + decal.x;
			tmp.y = decal.y;
			c += sample(0,tmp.xy);
			c += sample(0,decal.xy);
			col.rgb += c.rgb * val.yyy;
			val.xz += coef.yx;
			endwhile;
			Out.rgb = col.rgb;
			Out.a = 1.0;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Same loop, offsets and weights as kQuadglow, with each sample squared before it is added.
// Squaring favours bright texels: 0.9 contributes 0.81 but 0.3 only 0.09, so the glow gathers
// around highlights. cc holds the raw sample and c the running sum of the round, which is why c is
// assigned at the first read and added to at the other three. PARAM has the same meaning here,
// including the need for a positive y.
constexpr const char kQuadglow2[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX PROJ;
	VECTOR ALPHA;
	PSVECTOR PARAM;
	PSCONST pszero;
	PSCONST psone=1.0,1.0,1.0,1.0;
[TECHNIQUE]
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
			coef = PARAM;
			col = pszero;
			val = pszero;
			while (val.x<1.0);
			val.w = val.z * coef.w;
			decal.xy = map.xy * (psone.xy - val.zw);
			val.y = 1.0 - val.x;
			val.y = coef.z * val.y;
			tmp.xy = val.zw + decal.xy;
			cc = sample(0,tmp.xy);
			c = cc * cc;
			tmp.x = decal.x;
			tmp.y = val.w + decal.y;
			cc = sample(0,tmp.xy);
			c += cc * cc;
			tmp.x = val.z + decal.x;
			tmp.y = decal.y;
			cc = sample(0,tmp.xy);
			c += cc * cc;
			cc = sample(0,decal.xy);
			c += cc * cc;
			col.rgb += c.rgb * val.yyy;
			val.xz += coef.yx;
			endwhile;
			Out.rgb = col.rgb;
			Out.a = 1.0;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// First of eight two-texture scripts built alike. The first digit tells how the vertex colour
// joins Tex1 (0 multiplies, 1 adds) and the second how Tex2 joins that result (0 multiplies, 1
// adds). With Tex1 0.5, vertex 0.4 and Tex2 0.5 this one gives 0.1. Only rgb is multiplied by the
// vertex colour, so the alpha here is the product of the two texture alphas and ignores the vertex
// alpha.
constexpr const char kMulti00[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			col1 = sample(0,Tex0);
			col2 = sample(1,Tex1);
			Out = col1 * col2;
			Out.rgb = Out.rgb * Diffuse.rgb;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// Besides the cut, this differs from kMulti00 in its alpha: Diffuse is applied to all four
// channels, so the vertex alpha takes part in both the output and the test. Texture alphas of 1
// and 1 under a vertex alpha of 0.05 are dropped by a limit of 0.0625. The limit arrives in z of
// coordinate set 0, as in kQuadsat.
constexpr const char kMulti00at[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
	VECTOR ALPHA;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			tmp = coord(Tex0);
			col1 = sample(0,tmp.xy);
			col2 = sample(1,Tex1);
			Out = col1 * col2;
			Out = Out * Diffuse;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

constexpr const char kMulti01[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			col1 = sample(0,Tex0);
			col2 = sample(1,Tex1);
			Out = col1 * Diffuse;
			Out = Out + col2;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// The cut tests the summed alpha, Tex1 times vertex plus Tex2. A second texture without
// transparency has alpha 1 and so keeps the pixel for a limit up to 1, even where Tex1 is fully
// transparent. For holes to appear both terms have to be low.
constexpr const char kMulti01at[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
	VECTOR ALPHA;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			tmp = coord(Tex0);
			col1 = sample(0,tmp.xy);
			col2 = sample(1,Tex1);
			Out = col1 * Diffuse;
			Out = Out + col2;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// Adds the vertex colour to Tex1 before multiplying by Tex2, so the order of the two statements
// matters: 0.5 + 0.4 = 0.9, times a Tex2 of 0.5, gives 0.45. A black Tex2 texel hides both the
// first texture and the vertex colour.
constexpr const char kMulti10[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			col1 = sample(0,Tex0);
			col2 = sample(1,Tex1);
			Out = col1 + Diffuse;
			Out = Out * col2;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// The tested alpha is (Tex1 + vertex) * Tex2. With an opaque vertex the bracket is at least 1, so
// holes in Tex1 alone no longer cut the pixel; it is then the alpha of Tex2 that decides. A Tex2
// alpha of 0 is dropped at a limit above 0.
constexpr const char kMulti10at[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
	VECTOR ALPHA;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			tmp = coord(Tex0);
			col1 = sample(0,tmp.xy);
			col2 = sample(1,Tex1);
			Out = col1 + Diffuse;
			Out = Out * col2;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// Plain sum of both textures and the vertex colour, with alpha included. With 0.5, 0.4 and 0.5 it
// reaches 1.4, and the script itself does not clamp. The vertex colour acts as an offset here:
// black leaves the textures as they are.
constexpr const char kMulti11[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			col1 = sample(0,Tex0);
			col2 = sample(1,Tex1);
			Out = col1 + Diffuse;
			Out = Out + col2;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// The tested alpha is the sum of three alphas, so one opaque input is enough to keep the pixel at
// a limit of 1 or less. To cut holes, the vertex alpha has to be low as well as both texture
// alphas.
constexpr const char kMulti11at[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1
[DEFINES]
	TEXTURE Tex1;
	TEXTURE Tex2;
	MATRIX MODEL;
	VECTOR ALPHA;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[SHADER]
			tmp = coord(Tex0);
			col1 = sample(0,tmp.xy);
			col2 = sample(1,Tex1);
			Out = col1 + Diffuse;
			Out = Out + col2;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex1
			Texture[1] Tex2
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
[END]
)";

// Blends two poses by Interpolant, with WORLD passed into the interpolation, and lights the vertex
// in world space, so LIGHT1 to LIGHT8 must be world positions. Each light adds COUL times the
// cosine to the normal, and the max with zero is taken light by light so that one behind the
// surface takes nothing from the others. The first light assigns lighted and the rest add. There
// is no distance falloff, and an idle slot needs a zero colour since all eight are computed.
// AMBIENT is a floor, not an addition: lit 0.1 with ambient 0.3 gives 0.3, lit 0.5 stays 0.5.
constexpr const char kTnlMorph[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR Interpolant;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			tN = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			u = LIGHT1 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u = LIGHT2 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT3 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT4 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT5 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT6 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT7 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT8 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out.rgb = Out.rgb * Diffuse.rgb;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

constexpr const char kTnlSpecularMorph[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR CAMERA;
	VECTOR POWER;
	VECTOR Interpolant;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			tN = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			vec = CAMERA - tPos;
			vec = normalize( vec );
			vec = 2.0*tN + vec;
			vec = normalize( vec );
			v = LIGHT1 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL1.a,0.0);
			v = LIGHT2 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL2.a,0.0);
			v = LIGHT3 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL3.a,0.0);
			v = LIGHT4 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL4.a,0.0);
			v = LIGHT5 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL5.a,0.0);
			v = LIGHT6 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL6.a,0.0);
			v = LIGHT7 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL7.a,0.0);
			v = LIGHT8 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL8.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec = clamp(spec.xxxx , 0.0 , 1.0);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = spec;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.rgb = Out.rgb + Specular.rgb;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Lighting as in kTnlMorph with an adjustable cut, whose limit comes from ALPHA.x through z of
// coordinate set 0. Lighting multiplies rgb only, so the test sees the texture's own alpha, and
// neither dark lighting nor the alpha of the COUL vectors can change which pixels survive.
constexpr const char kTnlMorphAt[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR Interpolant;
	VECTOR ALPHA;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			tN = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			u = LIGHT1 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u = LIGHT2 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT3 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT4 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT5 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT6 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT7 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT8 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[SHADER]
			tmp = coord(Tex0);
			Out = sample(0,tmp.xy);
			Out.rgb = Out.rgb * Diffuse.rgb;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Combines the summed highlight of kTnlSpecularMorph with the cut of kTnlMorphAt. The highlight is
// added to rgb only, so a bright spot cannot keep a pixel whose texel alpha is under the limit.
// The test is the last shader statement and reads Out.a exactly as it was sampled.
constexpr const char kTnlSpecularMorphAt[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR CAMERA;
	VECTOR POWER;
	VECTOR Interpolant;
	VECTOR ALPHA;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			tN = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			vec = CAMERA - tPos;
			vec = normalize( vec );
			vec = 2.0*tN + vec;
			vec = normalize( vec );
			v = LIGHT1 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL1.a,0.0);
			v = LIGHT2 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL2.a,0.0);
			v = LIGHT3 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL3.a,0.0);
			v = LIGHT4 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL4.a,0.0);
			v = LIGHT5 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL5.a,0.0);
			v = LIGHT6 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL6.a,0.0);
			v = LIGHT7 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL7.a,0.0);
			v = LIGHT8 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x += max(u.x*COUL8.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec = clamp(spec.xxxx , 0.0 , 1.0);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = spec;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[SHADER]
			tmp = coord(Tex0);
			Out = sample(0,tmp.xy);
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.rgb = Out.rgb + Specular.rgb;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Counterpart of kTnlMorph for a single pose, with the same eight-light sum and ambient floor. The
// position goes through *4 WORLD, while the normal uses *3, which leaves out the translation,
// since a direction must not move with the object. The light vectors are normalised but tN is not,
// so the brightness relies on the normals and WORLD giving unit length. tPos is kept in world
// space for the light vectors and only at the end taken through VIEWPROJ.
constexpr const char kTnl[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			tN = iNorm *3 WORLD;
			u = LIGHT1 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u = LIGHT2 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT3 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT4 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT5 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT6 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT7 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT8 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out.rgb = Out.rgb * Diffuse.rgb;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// As kTnl, plus the ALPHA.x limit carried in z of coordinate set 0. The texture is sampled through
// tmp.xy, because tmp also holds the limit in its z. The alpha tested is that of the texel alone,
// the lighting having changed only rgb.
constexpr const char kTnlAlpha[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR ALPHA;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			tN = iNorm *3 WORLD;
			u = LIGHT1 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u = LIGHT2 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT3 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT4 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT5 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT6 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT7 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u = LIGHT8 - tPos;
			u = normalize( u );
			u.x = (u | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[SHADER]
			tmp = coord(Tex0);
			Out = sample(0,tmp.xy);
			Out.rgb = Out.rgb * Diffuse.rgb;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Single-pose lighting with a highlight, summed differently from the morph version: each light's
// term is raised to POWER.x on its own and then added. Two lights of 0.5 with power 2 give 0.25 +
// 0.25 = 0.5, where kTnlSpecularMorph gets 1.0, so the same lights look sharper here. spec.x is
// scratch for the current light and spec.z the running sum, which must be zeroed before the first
// light. The final clamp spreads spec.z over all channels, making the highlight grey and at most
// 1.
constexpr const char kTnlSpecular[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR CAMERA;
	VECTOR POWER;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			tN = iNorm *3 WORLD;
			vec = CAMERA - tPos;
			vec = normalize( vec );
			vec = 2.0*tN + vec;
			vec = normalize( vec );
			spec.z = 0.0;
			v = LIGHT1 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL1.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT2 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL2.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT3 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL3.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT4 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL4.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT5 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL5.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT6 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL6.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT7 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL7.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT8 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL8.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			spec = clamp(spec.zzzz , 0.0 , 1.0);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = spec;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			Out = sample(0,Tex0);
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.rgb = Out.rgb + Specular.rgb;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// The per-light highlight of kTnlSpecular together with the ALPHA.x cut. As in the other lit
// scripts with a cut, light and highlight change rgb only, so the limit is compared with the
// sampled alpha. Edits to the light blocks have to stay in step with kTnlSpecular, or an object
// would change its look when its alpha test is switched on.
constexpr const char kTnlSpecularAlpha[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	TEXTURE Tex;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR LIGHT1;
	VECTOR LIGHT2;
	VECTOR LIGHT3;
	VECTOR LIGHT4;
	VECTOR LIGHT5;
	VECTOR LIGHT6;
	VECTOR LIGHT7;
	VECTOR LIGHT8;
	VECTOR COUL1;
	VECTOR COUL2;
	VECTOR COUL3;
	VECTOR COUL4;
	VECTOR COUL5;
	VECTOR COUL6;
	VECTOR COUL7;
	VECTOR COUL8;
	VECTOR AMBIENT;
	VECTOR CAMERA;
	VECTOR ALPHA;
	VECTOR POWER;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			tN = iNorm *3 WORLD;
			vec = CAMERA - tPos;
			vec = normalize( vec );
			vec = 2.0*tN + vec;
			vec = normalize( vec );
			spec.z = 0.0;
			v = LIGHT1 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL1 * u.xxxx;
			lighted = max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL1.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT2 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL2 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL2.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT3 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL3 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL3.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT4 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL4 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL4.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT5 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL5 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL5.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT6 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL6 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL6.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT7 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL7 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL7.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			v = LIGHT8 - tPos;
			v = normalize( v );
			u.x = (v | tN);
			col = COUL8 * u.xxxx;
			lighted += max(col,zero);
			u.x = ( vec | v );
			spec.x = max(u.x*COUL8.a,0.0);
			spec.x = pow(spec.x,POWER.x);
			spec.z +=spec.x;
			spec = clamp(spec.zzzz , 0.0 , 1.0);
			lighted = max(lighted,AMBIENT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse = lighted;
		[SPECULAR]
			oSpecular = spec;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
			oTexture0.z = ALPHA.x;
		[SHADER]
			tmp = coord(Tex0);
			Out = sample(0,tmp.xy);
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.rgb = Out.rgb + Specular.rgb;
			if (Out.a<tmp.z) discard;
		[RENDER_STATE]
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// Pushes chosen vertices away from the light, as for a shadow volume. u is the unit direction from
// Light to the vertex, and its w is zeroed so that the push leaves the position's w alone. slt
// yields 1 where the dot of u and the normal is below VAR.y, otherwise 0; that is multiplied by
// the vertex's iTexture0.x and the distance VAR.x. With VAR.y 0, VAR.x 100 and a coordinate of 1,
// a dot of -0.5 moves the vertex 100 units and a dot of 0.5 leaves it. No shader section exists,
// as only the geometry matters.
constexpr const char kStencilSimple[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX WORLD;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tmp = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			u = tmp - Light;
			u = normalize( u );
			u.w = zero.x;
			s.x = (u | N);
			s.x = slt( s.x , VAR.y );
			s.x = s.x * iTexture0.x * VAR.x;
			p = tmp + s.xxxx * u;
			oPos = p *4 VIEWPROJ;
		[RENDER_STATE]
			TextureCoordinate[0]	TexCoo0
[END]
)";

// Extrudes like kStencilSimple, then checks the moved point's view-space depth. Where s.z is above
// VAR.z the point is kept; otherwise, equality included, it is replaced by its product with
// PROJNEARPLANE. The replaced point still goes through VIEWPROJ, so PROJNEARPLANE has to map world
// positions to world positions. s is used twice: the push distance in s.x must be consumed before
// s is overwritten with the view-space position.
constexpr const char kStencilAlternative[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX VIEW;
	MATRIX WORLD;
	MATRIX PROJNEARPLANE;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tmp = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			u = tmp - Light;
			u = normalize( u );
			u.w = zero.x;
			s.x = (u | N);
			s.x = slt( s.x , VAR.y );
			s.x = s.x * iTexture0.x * VAR.x;
			u = tmp + s.xxxx * u;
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
		[RENDER_STATE]
			TextureCoordinate[0]	TexCoo0
[END]
)";

// The extrusion of kStencilSimple on a morphing mesh. Position and normal are both interpolated
// between the two poses, so the choice of vertices to push follows the shape shown in the current
// frame. Interpolant must match the one used when the object itself is drawn, or the volume would
// not fit it.
constexpr const char kStencilSimpleMorph[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX WORLD;
	VECTOR Interpolant;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tmp = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			u = tmp - Light;
			u = normalize( u );
			u.w = zero.x;
			s.x = (u | N);
			s.x = slt( s.x , VAR.y );
			s.x = s.x * iTexture0.x * VAR.x;
			p = tmp + s.xxxx * u;
			oPos = p *4 VIEWPROJ;
		[RENDER_STATE]
			TextureCoordinate[0]	TexCoo0
[END]
)";

// Morphing form of kStencilAlternative: only the first two statements differ, with interpolate and
// normal_interpolate taking WORLD as an argument in place of the separate multiplications. The
// depth check against VAR.z and the PROJNEARPLANE branch work on the point after extrusion, so
// they have to stay after the push.
constexpr const char kStencilAlternativeMorph[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX VIEW;
	MATRIX WORLD;
	MATRIX PROJNEARPLANE;
	VECTOR Interpolant;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tmp = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			u = tmp - Light;
			u = normalize( u );
			u.w = zero.x;
			s.x = (u | N);
			s.x = slt( s.x , VAR.y );
			s.x = s.x * iTexture0.x * VAR.x;
			u = tmp + s.xxxx * u;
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
		[RENDER_STATE]
			TextureCoordinate[0]	TexCoo0
[END]
)";

constexpr const char kEnvmap1[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	TEXTURE Tex;
	TEXTURE Env;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	MATRIX MATLIGHT;
	VECTOR CAMERA;
	VECTOR VECLIGHT;
	VECTOR FactorMap;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			N = -N;
			tmp = N *3 MATLIGHT;
			u.x = 0.5 + tmp.x * 0.5;
			u.y = 0.5 + FactorMap.y * tmp.y * 0.5;
			u.zw = zero.xx;
			tmp.x = (N|VECLIGHT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.xyz = tmp.xxx;
			oDiffuse.w = 1.0;
		[MAPPING0]
			oTexture0 = u;
		[MAPPING1]
			oTexture1.xy = iTexture0.xy;
		[SHADER]
			col2 = sample(1,Tex1);
			if (col2.a<0.0313) discard;
			col1 = sample(0,Tex0);
			col1 = col1 * Diffuse;
			Out.rgb = col1.rgb + col2.rgb;
			Out.a = col2.a;
		[RENDER_STATE]
			Texture[0] Env
			Texture[1] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

// As kEnvmap1 with position and normal interpolated between two poses. The coordinate for Env is
// computed from the interpolated normal, so the reflection slides over the surface as the mesh
// morphs, while Tex stays fixed to the vertices through iTexture0.
constexpr const char kEnvmap1Morph[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	TEXTURE Tex;
	TEXTURE Env;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	MATRIX MATLIGHT;
	VECTOR CAMERA;
	VECTOR VECLIGHT;
	VECTOR Interpolant;
	VECTOR FactorMap;
	CONST zero;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = -N;
			tmp = N *3 MATLIGHT;
			u.x = 0.5 + tmp.x * 0.5;
			u.y = 0.5 + FactorMap.y * tmp.y * 0.5;
			u.zw = zero.xx;
			tmp.x = (N|VECLIGHT);
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.xyz = tmp.xxx;
			oDiffuse.w = 1.0;
		[MAPPING0]
			oTexture0 = u;
		[MAPPING1]
			oTexture1.xy = iTexture0.xy;
		[SHADER]
			col2 = sample(1,Tex1);
			if (col2.a<0.0313) discard;
			col1 = sample(0,Tex0);
			col1 = col1 * Diffuse;
			Out.rgb = col1.rgb + col2.rgb;
			Out.a = col2.a;
		[RENDER_STATE]
			Texture[0] Env
			Texture[1] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

constexpr const char kEnvmap2[] = R"([VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
	TEXTURE Tex;
	TEXTURE Env;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	MATRIX MATLIGHT;
	VECTOR CAMERA;
	VECTOR VECLIGHT;
	VECTOR VECLIGHT2;
	VECTOR AMBIENT;
	VECTOR FactorMap;
	CONST zero;
	CONST one=1.0,1.0,1.0,1.0;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
			N = -N;
			tmp.x = (N | VECLIGHT);
			tmp.y = (N | VECLIGHT2);
			v = tPos - CAMERA;
			v = normalize( v );
			v += 2.0 * N;
			v = normalize( v );
			v = -v;
			v = v *3 MATLIGHT;
			u.x = 0.5 + v.x * 0.5;
			u.y = 0.5 + FactorMap.y * v.y * 0.5;
			u.zw = zero.xx;
			col1 = tmp.xxxx;
			col2 = tmp.yyyy;
			tmp = min( col1+col2, one );
			tmp = max( tmp, AMBIENT );
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.xyz = tmp.xyz;
			oDiffuse.w = 1.0;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1 = u;
		[SHADER]
			col1 = sample(0,Tex0);
			if (col1.a<0.0313) discard;
			col2 = sample(1,Tex1);
			col2 = col2 * Diffuse;
			Out.rgb = col1.rgb + col2.rgb;
			Out.a = col1.a;
		[RENDER_STATE]
			Texture[0] Tex
			Texture[1] Env
			TextureCoordinate[0] TexCoo0
[END]
)";

// Morphing form of kEnvmap2. The interpolated position feeds the camera direction and the
// interpolated normal feeds both the reflection and the two light dots, so all of them follow the
// current shape. The cap at one comes before the ambient floor, as in the single-pose script.
constexpr const char kEnvmap2Morph[] = R"([VERTEXFORMAT]
	MORPH
[DEFINES]
	TEXTURE Tex;
	TEXTURE Env;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	MATRIX MATLIGHT;
	VECTOR CAMERA;
	VECTOR VECLIGHT;
	VECTOR VECLIGHT2;
	VECTOR AMBIENT;
	VECTOR Interpolant;
	VECTOR FactorMap;
	CONST zero;
	CONST one=1.0,1.0,1.0,1.0;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = -N;
			tmp.x = (N | VECLIGHT);
			tmp.y = (N | VECLIGHT2);
			v = tPos - CAMERA;
			v = normalize( v );
			v += 2.0 * N;
			v = normalize( v );
			v = -v;
			v = v *3 MATLIGHT;
			u.x = 0.5 + v.x * 0.5;
			u.y = 0.5 + FactorMap.y * v.y * 0.5;
			u.zw = zero.xx;
			col1 = tmp.xxxx;
			col2 = tmp.yyyy;
			tmp = min( col1+col2, one );
			tmp = max( tmp, AMBIENT );
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.xyz = tmp.xyz;
			oDiffuse.w = 1.0;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1 = u;
		[SHADER]
			col1 = sample(0,Tex0);
			if (col1.a<0.0313) discard;
			col2 = sample(1,Tex1);
			col2 = col2 * Diffuse;
			Out.rgb = col1.rgb + col2.rgb;
			Out.a = col1.a;
		[RENDER_STATE]
			Texture[0] Tex
			Texture[1] Env
			TextureCoordinate[0] TexCoo0
[END]
)";

// Tex and bump share set 0, wrapped by fractionnal so that 2.25 reads at 0.25; lightmap and
// vectors have their own sets. dotbx2 of the bump texel and the light vector texel gives the
// relief, and the factor of 2.0 makes a relief of 0.5 neutral. r5 first holds the wrapped
// coordinate and later the relief, so both samples through r5.xy must come before dotbx2. The mip
// filter is Linear for the repeating textures and Point for lightmap and vectors. Alpha is that of
// tex.
constexpr const char kBumpMapping[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1 TEX2
[DEFINES]
	TEXTURE tex;
	TEXTURE lightmap;
	TEXTURE vectors;
	TEXTURE bump;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			oPos = tPos *4 VIEWPROJ;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[MAPPING2]
			oTexture2.xy = iTexture2.xy;
		[SHADER]
			r5 = coord(Tex0);
			r5.xy = fractionnal( r5.xy );
			Out = sample(0, r5.xy);
			r1 = sample(1, Tex1);
			r2 = sample(2, Tex2);
			r3 = sample(3, r5.xy);
			r5 = dotbx2(r3 , r2);
			Out.rgb = Out.rgb * r1.rgb;
			Out.rgb = 2.0 * Out.rgb * r5.xxx;
		[RENDER_STATE]
			Texture[0] tex
			Texture[1] lightmap
			Texture[2] vectors
			Texture[3] bump
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
			Mip[0] Linear
			Mip[1] Point
			Mip[2] Point
			Mip[3] Linear
[END]
)";

// Draws the geometry of kBumpMapping in opaque black. The vertex layout and the two position
// statements are the same as there, so both scripts take the same buffers and give the same depth
// for each vertex. The coordinate sets are still listed in the render state although the shader
// samples nothing.
constexpr const char kBumpMappingStencil[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1 TEX2
[DEFINES]
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	PSCONST pscolor=0.0,0.0,0.0,1.0;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			oPos = tPos *4 VIEWPROJ;
		[SHADER]
			Out = pscolor;
		[RENDER_STATE]
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
[END]
)";

// Adds up to three moving lights to kBumpMapping as a per-vertex brightness. For each light, inv
// turns the offset to the vertex into one number, which scales vecVar; the sum of the three is
// subtracted from one. Terms of 0.2, 0.1 and 0 leave 0.7, so a positive vecVar darkens and a zero
// one has no effect. Only the x component is passed on, as a grey. The factor is applied to rgb
// beside the lightmap, before the relief and its doubling.
constexpr const char kBumpMappingAnimated[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0 TEX1 TEX2
[DEFINES]
	VECTOR vecLight1;
	VECTOR vecLight2;
	VECTOR vecLight3;
	VECTOR vecVar1;
	VECTOR vecVar2;
	VECTOR vecVar3;
	TEXTURE tex;
	TEXTURE lightmap;
	TEXTURE vectors;
	TEXTURE bump;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	CONST one=1.0,1.0,1.0,1.0;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			val1 = vecLight1 - tPos;
			val2 = vecLight2 - tPos;
			val3 = vecLight3 - tPos;
			val1.x = inv( val1 );
			val2.x = inv( val2 );
			val3.x = inv( val3 );
			val1 = vecVar1 * val1.xxxx;
			val2 = vecVar2 * val2.xxxx;
			val3 = vecVar3 * val3.xxxx;
			col = val1 + val2 + val3;
			col = one - col;
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.xyz = col.xxx;
			oDiffuse.w = 1.0;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[MAPPING2]
			oTexture2.xy = iTexture2.xy;
		[SHADER]
			r5 = coord(Tex0);
			r5.xy = fractionnal( r5.xy );
			Out = sample(0, r5.xy);
			r1 = sample(1, Tex1);
			r2 = sample(2, Tex2);
			r3 = sample(3, r5.xy);
			r5 = dotbx2(r3 , r2);
			Out.rgb = Out.rgb * r1.rgb;
			Out.rgb = Out.rgb * Diffuse.rgb;
			Out.rgb = 2.0 * Out.rgb * r5.xxx;
		[RENDER_STATE]
			Texture[0] tex
			Texture[1] lightmap
			Texture[2] vectors
			Texture[3] bump
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
			Mip[0] Linear
			Mip[1] Point
			Mip[2] Point
			Mip[3] Linear
[END]
)";

// The eye vector is projected onto two surface axes; r7 replaces r6 when the normal is nearly
// vertical, since for (0,1,0) r6 would be zero. The displace alpha shifts the coordinate along it:
// alpha 0.75 becomes 0.5, times 0.04 is 0.02. Tex, bump and horizon are then read at the shifted
// point, so the shift must come first. Last, the light direction and its negatives are compared
// with the four horizon channels, each one set adding 0.5 towards black. MAPPING3 reads u left by
// the position section and must copy y before z overwrites it.
constexpr const char kBumpMappingDisplace[] = R"([VERTEXFORMAT]
	XYZ NORMAL DIFFUSE TEX0 TEX1 TEX2 TEX3
[DEFINES]
	VECTOR vecLight1;
	VECTOR vecLight2;
	VECTOR vecLight3;
	VECTOR vecVar1;
	VECTOR vecVar2;
	VECTOR vecVar3;
	TEXTURE tex;
	TEXTURE lightmap;
	TEXTURE vectors;
	TEXTURE bump;
	TEXTURE displace;
	TEXTURE horizon;
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR Eye;
	CONST one=1.0,1.0,1.0,1.0;
	CONST up=0.0,-1.0,0.0,0.0;
	CONST up2=0.0,0.0,-1.0,0.0;
	PSCONST c0=0.04,0.04,0.04,0.04;
	PSCONST c1=0.5,0.5,0.5,0.5;
	PSCONST cc1=0.5,0.5,0.5,0.5;
	PSCONST cc2=0.0,0.0,0.0,0.0;
	PSCONST cc3=1.0,1.0,1.0,1.0;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			tN = iNorm *3 WORLD;
			r4 = Eye - tPos;
			r4 = normalize( r4 );
			r6 = vec4(-tN.z,0,tN.x,0);
			r7 = vec4(tN.y,-tN.x,0,0);
			r9.xy = vec2( -tN.y, tN.y);
			if (r9.x<0.0) r9.x = r9.y;
			r9.x = 1.0 - r9.x;
			if (r9.x<0.025) r6 = r7;
			r7 = tN ^ r6;
			u.x = ( r4 | tN );
			u.y = ( r4 | r6 );
			u.z = ( r4 | r7 );
			u.w = 0.0;
			val1 = vecLight1 - tPos;
			val2 = vecLight2 - tPos;
			val3 = vecLight3 - tPos;
			val1.x = inv( val1 );
			val2.x = inv( val2 );
			val3.x = inv( val3 );
			val1 = vecVar1 * val1.xxxx;
			val2 = vecVar2 * val2.xxxx;
			val3 = vecVar3 * val3.xxxx;
			col = val1 + val2 + val3;
			col = one - col;
			oPos = tPos *4 VIEWPROJ;
		[DIFFUSE]
			oDiffuse.xyz = col.xxx;
			oDiffuse.w = 1.0;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[MAPPING1]
			oTexture1.xy = iTexture1.xy;
		[MAPPING2]
			oTexture2.xy = iTexture2.xy;
		[MAPPING3]
			u.x = u.y;
			u.y = u.z;
			u.xy = u.xy * iTexture3.xy;
			oTexture3.xy = u.xy;
		[MAPPING4]
			oTexture4.xy = iTexture3.xy;
		[SHADER]
			r8 = sample(3,Tex0);
			r4 = coord(Tex3);
			r5 = coord(Tex0);
			r3 = coord(Tex4);
			r1.a = c0.x * bx2(r8.a);
			r5.r += r1.a * r4.r;
			r5.g -= r1.a * r4.g;
			r5.xy = fractionnal( r5.xy );
			r7 = sample(0,r5.xy);
			r1 = sample(1,Tex1);
			r2 = sample(2,Tex2);
			r4 = sample(4,r5.xy);
			r7 = r7 * r1;
			r7 = r7 * Diffuse;
			r6.rgb = bx2(r4.rgb) - c1.rgb * bx2( r2.rgb );
			r3.x = dot( r3, r6 );
			r3 = saturate( r3.xxxx );
			r3 = r3 * r3;
			r1 = dotbx2( r4, r2 );
			r7.rgb = 2.0 * r7.rgb * r1.xxx;
			r7.a = (1.0 - r7.a)*r1.r;
			r7.rgb += r7.rgb * r3.rgb;
			r6 = sample( 2,Tex1 );
			r4 = coord( Tex3 );
			r1 = bx2(r6);
			r1.b = -r1.r;
			r6 = sample( 5,r5.xy);
			r1.a = - r1.g;
			r3 = r1 - r6;
			r3 = compare( r3, cc3, cc2 );
			r6.a = dot4(cc1,r3);
			Out.rgb = mix(r7.rgb, cc2.rgb, r6.aaa);
			Out.a = r7.a;
		[RENDER_STATE]
			Texture[0]	tex
			Texture[1]	lightmap
			Texture[2]	vectors
			Texture[3]	displace
			Texture[4]	bump
			Texture[5]	horizon
			Blend		False
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
			TextureCoordinate[3] TexCoo3
[END]
)";

// Opaque black stand-alone pass over the geometry of kBumpMappingDisplace. The displacement there
// only shifts texture coordinates per pixel and never moves a vertex, so these plain position
// statements cover the same pixels at the same depth. Blending is switched off as in the full
// script.
constexpr const char kBumpMappingDisplaceStencil[] = R"([VERTEXFORMAT]
	XYZ NORMAL DIFFUSE TEX0 TEX1 TEX2 TEX3
[DEFINES]
	MATRIX WORLD;
	MATRIX VIEWPROJ;
	VECTOR Eye;
	PSCONST pscolor=0.0,0.0,0.0,1.0;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			tPos = iPos *4 WORLD;
			oPos = tPos *4 VIEWPROJ;
		[SHADER]
			Out = pscolor;
		[RENDER_STATE]
			Blend		False
			TextureCoordinate[0] TexCoo0
			TextureCoordinate[1] TexCoo1
			TextureCoordinate[2] TexCoo2
			TextureCoordinate[3] TexCoo3
[END]
)";

// Turns each point into a small sprite in the vertex stage. The position is divided by w by hand
// so that the offset is added in screen proportions; w is set to 1.0 only after x, y and z have
// used it, which makes the later hardware divide harmless. The texture coordinate also selects the
// corner: PSIZE.x 2, coordinate 1 and depth 10 give 2 * 0.5 / 10 = 0.1, so distant points shrink.
// Coordinates outside 0..1 are discarded, so a shape larger than the sprite may carry it. The
// texture is a mask only; the colour is the vertex's.
constexpr const char kPointClouds[] = R"([VERTEXFORMAT]
	XYZ DIFFUSE TEX0
[DEFINES]
	MATRIX MODEL;
	MATRIX WORLDVIEW;
	VECTOR PSIZE;
	TEXTURE Tex;
[TECHNIQUE]
	[PASS0]
		[POSITION]
			oPos = iPos *4 MODEL;
			tmp = iPos *4 WORLDVIEW;
			oPos.x = oPos.x / oPos.w;
			oPos.y = oPos.y / oPos.w;
			d.x = PSIZE.x*(iTexture0.x-0.5)/tmp.z;
			d.y = PSIZE.y*(iTexture0.y-0.5)/tmp.z;
			oPos.z = oPos.z / oPos.w;
			oPos.w = 1.0;
			oPos.xy += d.xy;
		[DIFFUSE]
			oDiffuse = iDiffuse;
		[MAPPING0]
			oTexture0.xy = iTexture0.xy;
		[SHADER]
			map = coord(Tex0);
			if (map.x<0) discard;
			if (map.y<0) discard;
			if (map.x>1) discard;
			if (map.y>1) discard;
			col = sample(0,map.xy);
			if (col.a<0.5) discard;
			Out = Diffuse;
		[RENDER_STATE]
			Blend False
			Texture[0] Tex
			TextureCoordinate[0] TexCoo0
[END]
)";

}  // namespace

// Rows are name, flag and script, 45 in all. More rows than DEVICE_EFFECT_SCRIPT_COUNT would not
// compile, but fewer would leave empty rows with null pointers at the end, so the count has to
// change with the list. QUADS stands twice, in rows 5 and 7 counted from 0, with the same text, so
// a name does not identify a single row. The flag is 1 for rows 0 to 14 and for the last, and 0
// for those between. Names are exact strings, including the underscore in TNL SPECULAR_ALPHA. The
// texts have static storage, so the pointers stay valid for the whole run.
const DeviceEffectScript DEVICE_EFFECT_SCRIPTS[DEVICE_EFFECT_SCRIPT_COUNT] = {
    {"DIFFUSE", 1, kDiffuse},
    {"DIFFUSEAT", 1, kDiffuseat},
    {"DIFFUSEMDL", 1, kDiffusemdl},
    {"DIFFUSEATMDL", 1, kDiffuseatmdl},
    {"DIFFUSEONLY", 1, kDiffuseonly},
    {"QUADS", 1, kQuads},
    {"QUADSBLEND", 1, kQuadsblend},
    {"QUADS", 1, kQuads},
    {"QUADSAT", 1, kQuadsat},
    {"QUAD2", 1, kQuad2},
    {"QUADBLUR", 1, kQuadblur},
    {"QUADBUMP", 1, kQuadbump},
    {"QUADSPEC", 1, kQuadspec},
    {"QUADGLOW", 1, kQuadglow},
    {"QUADGLOW2", 1, kQuadglow2},
    {"MULTI00", 0, kMulti00},
    {"MULTI00AT", 0, kMulti00at},
    {"MULTI01", 0, kMulti01},
    {"MULTI01AT", 0, kMulti01at},
    {"MULTI10", 0, kMulti10},
    {"MULTI10AT", 0, kMulti10at},
    {"MULTI11", 0, kMulti11},
    {"MULTI11AT", 0, kMulti11at},
    {"TNL MORPH", 0, kTnlMorph},
    {"TNL SPECULAR MORPH", 0, kTnlSpecularMorph},
    {"TNL MORPH AT", 0, kTnlMorphAt},
    {"TNL SPECULAR MORPH AT", 0, kTnlSpecularMorphAt},
    {"TNL", 0, kTnl},
    {"TNL ALPHA", 0, kTnlAlpha},
    {"TNL SPECULAR", 0, kTnlSpecular},
    {"TNL SPECULAR_ALPHA", 0, kTnlSpecularAlpha},
    {"STENCIL SIMPLE", 0, kStencilSimple},
    {"STENCIL ALTERNATIVE", 0, kStencilAlternative},
    {"STENCIL SIMPLE MORPH", 0, kStencilSimpleMorph},
    {"STENCIL ALTERNATIVE MORPH", 0, kStencilAlternativeMorph},
    {"ENVMAP 1", 0, kEnvmap1},
    {"ENVMAP 1 MORPH", 0, kEnvmap1Morph},
    {"ENVMAP 2", 0, kEnvmap2},
    {"ENVMAP 2 MORPH", 0, kEnvmap2Morph},
    {"BUMP MAPPING", 0, kBumpMapping},
    {"BUMP MAPPING STENCIL", 0, kBumpMappingStencil},
    {"BUMP MAPPING ANIMATED", 0, kBumpMappingAnimated},
    {"BUMP MAPPING DISPLACE", 0, kBumpMappingDisplace},
    {"BUMP MAPPING DISPLACE STENCIL", 0, kBumpMappingDisplaceStencil},
    {"POINT CLOUDS", 1, kPointClouds},
};

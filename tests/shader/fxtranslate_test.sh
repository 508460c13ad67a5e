#!/bin/bash
# Checks fxtranslate's output and exit status: fxtranslate_test.sh PATH_TO_FXTRANSLATE
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # name, expected status, expected stdout file or "-", command...
    local name=$1 status=$2 output=$3
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" != "$status" ]; then
        echo "FAIL $name: status $got, expected $status"; cat "$work/err"; failures=$((failures + 1))
    elif [ "$output" != "-" ] && ! cmp -s "$work/out" "$output"; then
        echo "FAIL $name: output differs"; diff "$output" "$work/out"; failures=$((failures + 1))
    fi
}

printf 'a = b; // comment\nGetPosition(p);\n' >"$work/effect.fx"
printf 'a = b; \np.xyz = iPos.xyz;\n\tp.w=1.0;\n\n' >"$work/rigid.txt"
printf 'a = b; \np = interpolate_base(iPos,iPos2,Interpolant);\n\n' >"$work/morphed.txt"
printf 'GetPositionMatrix(p);\n' >"$work/bad.fx"

expect "default kind" 0 "$work/rigid.txt" "$tool" --prepare "$work/effect.fx"
expect "kind 1" 0 "$work/morphed.txt" "$tool" --kind 1 --prepare "$work/effect.fx"
expect "ill-formed call" 1 - "$tool" --prepare "$work/bad.fx"
grep -qx "$work/bad.fx: error: Illegal call of function." "$work/err" || { echo "FAIL message"; failures=$((failures + 1)); }
expect "no arguments" 2 - "$tool"
expect "bad kind" 2 - "$tool" --kind x1 --prepare "$work/effect.fx"
expect "unknown option" 2 - "$tool" --translate "$work/effect.fx"
expect "two files" 2 - "$tool" "$work/effect.fx" "$work/effect.fx"
expect "missing file" 1 - "$tool" --prepare "$work/none.fx"

# Reading whole scripts: each error at its script line, exit 1; a valid script exits 0.
printf '[DEFINES]\n MATRIX W;\n CONST bad = 1.0f;\n[TECHNIQUE]\n' >"$work/const.fx"
printf '[TECHNIQUE]\n[Pass7]\n' >"$work/header.fx"
printf '[TECHNIQUE]\n[PSFUNCTIONS]\nfloat4 f(float2 m)\n{\n  c = m.x;\n  c;\n}\n[END]\n' >"$work/braces.fx"
printf '[TECHNIQUE]\n[SHADER]\n  a = b;\n  x *= y + z\n[END]\n' >"$work/semicolon.fx"
printf '[TECHNIQUE]\n[SHADER]\n  a = b;\n  x =\n    y\n[END]\n' >"$work/split.fx"
printf '[TECHNIQUE]\n[RENDER_STATE]\n Cull None\n Blend Perhaps\n' >"$work/states.fx"
printf '[POSITION]\nGetPositionMatrix(p);\n' >"$work/call.fx"
check_error() { # name, file, expected stderr line
    expect "$1" 1 - "$tool" "$2"
    grep -qxF "$3" "$work/err" || { echo "FAIL $1 message:"; cat "$work/err"; failures=$((failures + 1)); }
}
check_error "bad CONST" "$work/const.fx" "$work/const.fx:3: error: syntax: \"bad=1.0f\""
check_error "bad header" "$work/header.fx" "$work/header.fx:2: error: syntax: \"[PASS7]\""
check_error "function without ;" "$work/braces.fx" "$work/braces.fx:3: error: braces: \"f(float2m)\""
check_error "statement without ;" "$work/semicolon.fx" "$work/semicolon.fx:4: error: syntax: \"x*=y+z\""
check_error "split statement" "$work/split.fx" "$work/split.fx:4: error: syntax: \"x=y\""
check_error "render state" "$work/states.fx" "$work/states.fx:2: error: render-state: 'Perhaps'"
check_error "position call" "$work/call.fx" "$work/call.fx: error: syntax: \"Illegal call of function.\""

cat >"$work/valid.fx" <<'EOF'
[DEFINES]
  TEXTURE Tex;
  MATRIX WORLD;
[TECHNIQUE]
[POSITION]
  oPos = iPos *4 WORLD;
[DIFFUSE]
  oDiffuse = iPos;
[MAPPING5]
  oTexture5 = iPos; // copied
[SHADER]
  if (Diffuse.a > 0.5) Out = Diffuse;
[RENDER_STATE]
  Texture[0] Tex
  AlphaRef 0x7
[END]
EOF
cat >"$work/valid.txt" <<'EOF'
pass 0: output mask 0x100014
  [POSITION]
    oPos=iPos*4WORLD
  [DIFFUSE]
    oDiffuse=iPos
  [MAPPING5]
    oTexture5=iPos
  [SHADER]
    #if(Diffuse.a>0.5)
    Out=Diffuse
    #endif
  state ALPHAREF 112
  state TEXTURE[0] Tex
  vertex program:
    cbuffer vs_constants : register(b0)
    {
      float4x4 WORLD;
    };
    
    
    
    struct VS_INPUT
    {
      float4 v0 : POSITION;
      float3 v3 : NORMAL;
      float2 v7 : TEXCOORD0;
    };
    
    struct VS_OUTPUT0
    {
      float4 p0 : SV_POSITION;
      float4 v0 : COLOR0;
      float4 t5 : TEXCOORD5;
    };
    
    
    VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
    {
      VS_OUTPUT0 o;
      
      o.v0 = float4(0.0f,0.0f,0.0f,0.0f);
      o.t5 = float4(0.0f,0.0f,0.0f,0.0f);
      
      
      o.p0 = mul(i.v0,WORLD);
      o.v0 = i.v0;
      o.t5 = i.v0;
      
      o.v0 = clamp( o.v0, 0.0f, 1.0f);
      return o;
    }
    
  pixel program:
    Texture2D Tex : register(t0);
    
    struct PS_OUTPUT
    {
      float4 Out : SV_Target;
    };
    
    struct VS_OUTPUT0
    {
      float4 p0 : SV_POSITION;
      float4 v0 : COLOR0;
      float4 t5 : TEXCOORD5;
    };
    
    SamplerState smp : register(s0);
    
    
    PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)
    {
      PS_OUTPUT o;
      
      float4 r0;
      
      if (i.v0.a>0.5f)
      {
        r0 = i.v0;
      }
      o.Out = r0;
      return o;
    }
    
declarations:
  Texture2D Tex;
  float4x4 WORLD;
  struct VS_INPUT
  {
  float4 v0 : POSITION;
  float3 v3 : NORMAL;
  float2 v7 : TEXCOORD0;
  };
EOF
expect "valid script" 0 "$work/valid.txt" "$tool" "$work/valid.fx"
# With --effect the effect text follows, closed by its technique block.
expect "effect text" 0 - "$tool" --effect "$work/valid.fx"
for line in "effect text:" "  technique10 T0" "      SetPixelShader(CompileShader(ps_4_0, RenderPassPS0()));"; do
    grep -qxF "$line" "$work/out" || { echo "FAIL effect text: no line '$line'"; failures=$((failures + 1)); }
done
# Reading Diffuse in a pass without "[DIFFUSE]" translates but does not compile: the compiler's
# messages at their lines of the pixel program, exit 1.
grep -v "oDiffuse = iPos;" "$work/valid.fx" | sed 's/^\[DIFFUSE\]$//' >"$work/nodiffuse.fx"
expect "program that does not compile" 1 - "$tool" "$work/nodiffuse.fx"
grep -q "^$work/nodiffuse.fx: pass 0 pixel: ([0-9]*,[0-9]*): error: " "$work/err" ||
    { echo "FAIL compile message"; cat "$work/err"; failures=$((failures + 1)); }

# Translated statements: every pass's lines; reading an undeclared name and a repeated destination
# component fail at their lines.
cat >"$work/two.fx" <<'EOF'
[DEFINES]
  MATRIX WORLD;
  VECTOR LIGHT;
[TECHNIQUE]
[PASS0]
[FUNCTIONS]
float shade(vec4 n)
{
  s = n | LIGHT;
  s;
};
[POSITION]
  oPos = iPos *4 WORLD;
[DIFFUSE]
  k = shade(iPos);
  rep(4);
    k = k * 0.5;
  endrep;
  if (k.x < 0.1) k.x = 0.1;
  oDiffuse = k;
[PASS1]
[POSITION]
  oPos = iPos *4 WORLD;
[DIFFUSE]
  oDiffuse = LIGHT;
[SHADER]
  Out = Diffuse;
[END]
EOF
expect "two passes" 0 - "$tool" "$work/two.fx"
for line in "    float shade(float4 n)" "      return r0;" "      r0.x = shade(i.v0);" "      [loop] for (int a0=0;a0<4;a0++)" \
    "      if (r0.x<0.1f)" "      o.v0 = r0;" "pass 1: output mask 0x14" "      r0 = i.v0;" \
    "      r0 = float4(1.0f,1.0f,1.0f,1.0f);"; do # pass 0 is a combiner pass
    grep -qxF "$line" "$work/out" || { echo "FAIL two passes: no line '$line'"; failures=$((failures + 1)); }
done
printf '[TECHNIQUE]\n[SHADER]\n  col = Diffuse;\n  Out = colour;\n' >"$work/undeclared.fx"
check_error "undeclared name" "$work/undeclared.fx" "$work/undeclared.fx:4: error: undefined: \"Out=colour\" \"colour\""
printf '[TECHNIQUE]\n[SHADER]\n  col = Diffuse;\n  col.rr = Diffuse.xy;\n  Out = col;\n' >"$work/swizzle.fx"
check_error "destination swizzle" "$work/swizzle.fx" "$work/swizzle.fx:4: error: modifiers: \"col.rr=Diffuse.xy\""

cat >"$work/lit.fx" <<'EOF'
[DEFINES]
PSVECTOR LightDir;
PSVECTOR Ambient;
TEXTURE Colour;
TEXTURE Normals;
[TECHNIQUE]
[PASS0]
[RENDER_STATE]
Texture[0] Colour
Texture[1] Normals
[POSITION]
  oPos = iPos;
[MAPPING0]
  oTexture0 = iPos;
  oTexture0.xy = iTexture0.xy;
[SHADER]
  col = sample(0,Tex0.xy);
  n = HalfScaleNorm(sample(1,Tex0.xy));
  d = dot(n,LightDir);
  d = max(d,Ambient);
  s.x = pow(d.x,16.0);
  lit = mix(col,d,s.x);
  Out = saturate(lit);
[END]
EOF
expect "sampling and lighting" 0 - "$tool" "$work/lit.fx"
for line in "      r1 = Colour.Sample(smp, i.t0.xy);" "      r6 = Normals.Sample(smp, i.t0.xy);" \
    "      r2.xyz = normalize( r2.xyz );" "      r3.x = dot( r2.xyz , LightDir.xyz );" "      r3 = max( r3 , Ambient );" \
    "      r4.x = pow( abs(r3.x) , 16.0f );" "      r5 = lerp( r1 , r3 , r4.x);" "      r0 = saturate( r5 );" "  vertex program:"; do
    grep -qxF "$line" "$work/out" || { echo "FAIL sampling and lighting: no line '$line'"; failures=$((failures + 1)); }
done

# A morphing shadow receiver: the interpolated position, the shadow coordinate and test, compiled.
cat >"$work/receiver.fx" <<'EOF'
[VERTEXFORMAT]
  MORPH
[DEFINES]
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  MATRIX SHADOWPROJ;
  VECTOR Interpolant;
  TEXTURE ShadowMap;
[TECHNIQUE]
[PASS0]
[POSITION]
  tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
  oPos = tPos *4 VIEWPROJ;
[MAPPING0]
  oTexture0 = tPos *4 SHADOWPROJ;
[SHADER]
  posi = Tex0;
  posi = ProcessShadowCoord(posi);
  d.x = CalculateShadowMappingIntegrate(posi,posi.z,0);
  if (d.x<0.5) discard;
  Out = d.xxxx;
[RENDER_STATE]
  Texture[0] ShadowMap
[END]
EOF
expect "morphing shadow receiver" 0 - "$tool" "$work/receiver.fx"
grep -q "mul( r[0-9]* , WORLD )" "$work/out" || { echo "FAIL receiver: no interpolation"; failures=$((failures + 1)); }

# An upscaling source in a tiled effect: the float layer, the sharpened read of texture 0 and the tile
# sampler with the default sharpness follow the pass's functions.
cat >"$work/tiled.fx" <<'EOF'
[DEFINES]
  TEXTURE Tex;
[TECHNIQUE]
  TILED
[PASS0]
[RENDER_STATE]
  Texture[0] Tex
[MAPPING0]
  oTexture0 = iPos;
[SHADER]
  Out = sample(0,Tex0);
[END]
EOF
expect "upscaling source" 0 - "$tool" --fsr0 "$work/tiled.fx"
for line in "    #define AU2 float2" "    AF4 FsrRcasF0(AU2 ip, AF1 sharpness)" "    AF4 TiledSample0(AF2 m)" \
    "      	AF4 col = FsrRcasF0(AF2(gxy),0.0025f);" "      r0 = FsrRcasF0(float2(gxy),0.0025f);"; do
    grep -qxF "$line" "$work/out" || { echo "FAIL upscaling source: no line '$line'"; failures=$((failures + 1)); }
done

# Texts with nothing to draw with are refused, whatever they hold.
printf '[VERTEXFORMAT]\n[DEFINES]\n  TEXTURE Tex;\n[END]\n' >"$work/no_technique.fx"
: >"$work/empty.fx"
printf 'a\0b\0\0c' >"$work/zeros.fx"
LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 4096; ++i) printf "%c", int(rand() * 256) }' >"$work/random.fx"
for name in no_technique empty zeros random; do
    check_error "$name" "$work/$name.fx" "$work/$name.fx: error: no technique or pass"
done
# A loop end without its loop is reported at its script line, as an unclosed loop is.
sed 's/^  if (Diffuse.a > 0.5) Out = Diffuse;$/  endrep;\n  Out = Diffuse;/' "$work/valid.fx" >"$work/stray.fx"
check_error "stray endrep" "$work/stray.fx" "$work/stray.fx:12: error: loop: \"endrep\""
printf '[TECHNIQUE]\n[SHADER]\n  rep(4);\n  Out = Diffuse;\n[END]\n' >"$work/unclosed_rep.fx"
check_error "unclosed rep" "$work/unclosed_rep.fx" "$work/unclosed_rep.fx:3: error: loop: \"rep(4)\""

# A long run of conditions: the largest the translator's bound accepts compiles (on the compile
# thread's own large stack), one more is refused at its script line with the bound named; neither may
# crash.
conditions() { # count, file
    { printf '[DEFINES]\n  TEXTURE Tex;\n  MATRIX WORLD;\n[TECHNIQUE]\n[POSITION]\n  oPos = iPos *4 WORLD;\n'
      printf '[DIFFUSE]\n  oDiffuse = iPos;\n[SHADER]\n'
      for ((i = 0; i < $1; ++i)); do echo "  if (Diffuse.a > 0.5) Out = Diffuse;"; done
      printf '[RENDER_STATE]\n  Texture[0] Tex\n  AlphaTest True\n[END]\n'; } >"$2"
}
conditions 2000 "$work/chain.fx"
expect "largest condition chain" 0 - "$tool" "$work/chain.fx"
conditions 2001 "$work/chain.fx"
check_error "condition chain past the bound" "$work/chain.fx" \
    "$work/chain.fx:2010: error: limit: \"if(Diffuse.a>0.5)\": more than 2000 conditions and loops in one program"

[ "$failures" = 0 ] && echo "fxtranslate: all checks passed"
exit "$failures"

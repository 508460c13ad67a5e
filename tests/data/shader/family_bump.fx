// Bump sampling in a tiled effect, twice in one block and once in a nested one.
[DEFINES]
PSVECTOR uv;
TEXTURE Tex;
[TECHNIQUE]
TILED
[PASS0]
[RENDER_STATE]
Texture[0] Tex
[SHADER]
  c = sample(0,uv);
  n = samplebumpy(0,uv,c);
  m = samplebump(uv);
  if (uv.x > 0.5)
  {
    m = samplebump(uv);
  }
  Out = n + m;
[END]

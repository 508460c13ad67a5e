// Skinned position through the palette, lit diffuse colour.
[VERTEXFORMAT]
  XYZ NORMAL BLEND TEX0
[DEFINES]
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  MATRIX PALETTE[192];
  MATRIX SHADOW;
  VECTOR LIGHTDIR;
  TEXTURE Skin;
[TECHNIQUE]
[PASS0]
[POSITION]
  GetPositionMatrix(q, WORLD);
  s = q *4 SHADOW;
  oPos = q *4 VIEWPROJ;
  oPos.z = oPos.z + s.z * 0.0;
[DIFFUSE]
  oDiffuse = LIGHTDIR;
[MAPPING0]
  oTexture0 = LIGHTDIR;
  oTexture0.xy = iTexture0.xy;
[SHADER]
  Out = Diffuse;
[RENDER_STATE]
  Texture[0] Skin
[END]

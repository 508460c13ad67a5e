[DEFINES]
  TEXTURE Tex;
[TECHNIQUE]
[PASS0]
[POSITION]
  oPos = iPos;
[DIFFUSE]
  oDiffuse = iPos;
[SHADER]
  Out = Diffuse;
  rep(2);
  Out = Out * 0.5;
  endrep;
  endrep;
  if (Diffuse.a > 0.0) { Out = Out * 0.5;
  if (Diffuse.a > 0.1) { Out = Out * 0.5;
  if (Diffuse.a > 0.2) { Out = Out * 0.5;
  if (Diffuse.a > 0.3) { Out = Out * 0.5;
  if (Diffuse.a > 0.4) { Out = Out * 0.5;
  if (Diffuse.a > 0.5) { Out = Out * 0.5;
  if (Diffuse.a > 0.6) { Out = Out * 0.5;
  if (Diffuse.a > 0.7) { Out = Out * 0.5;
  if (Diffuse.a > 0.8) { Out = Out * 0.5;
  if (Diffuse.a > 0.9) { Out = Out * 0.5;
  if (Diffuse.a > 0.10) { Out = Out * 0.5;
  if (Diffuse.a > 0.11) { Out = Out * 0.5;
  if (Diffuse.a > 0.12) { Out = Out * 0.5;
  if (Diffuse.a > 0.13) { Out = Out * 0.5;
  if (Diffuse.a > 0.14) { Out = Out * 0.5;
  if (Diffuse.a > 0.15) { Out = Out * 0.5;
  if (Diffuse.a > 0.16) { Out = Out * 0.5;
  if (Diffuse.a > 0.17) { Out = Out * 0.5;
  if (Diffuse.a > 0.18) { Out = Out * 0.5;
  if (Diffuse.a > 0.19) { Out = Out * 0.5;
  if (Diffuse.a > 0.20) { Out = Out * 0.5;
  if (Diffuse.a > 0.21) { Out = Out * 0.5;
  if (Diffuse.a > 0.22) { Out = Out * 0.5;
  if (Diffuse.a > 0.23) { Out = Out * 0.5;
  if (Diffuse.a > 0.24) { Out = Out * 0.5;
  if (Diffuse.a > 0.25) { Out = Out * 0.5;
  if (Diffuse.a > 0.26) { Out = Out * 0.5;
  if (Diffuse.a > 0.27) { Out = Out * 0.5;
  if (Diffuse.a > 0.28) { Out = Out * 0.5;
  if (Diffuse.a > 0.29) { Out = Out * 0.5;
  if (Diffuse.a > 0.30) { Out = Out * 0.5;
  if (Diffuse.a > 0.31) { Out = Out * 0.5;
  if (Diffuse.a > 0.32) { Out = Out * 0.5;
  if (Diffuse.a > 0.33) { Out = Out * 0.5;
  if (Diffuse.a > 0.34) { Out = Out * 0.5;
  if (Diffuse.a > 0.35) { Out = Out * 0.5;
  if (Diffuse.a > 0.36) { Out = Out * 0.5;
  if (Diffuse.a > 0.37) { Out = Out * 0.5;
  if (Diffuse.a > 0.38) { Out = Out * 0.5;
  if (Diffuse.a > 0.39) { Out = Out * 0.5;
  if (Diffuse.a > 0.40) { Out = Out * 0.5;
  if (Diffuse.a > 0.41) { Out = Out * 0.5;
  if (Diffuse.a > 0.42) { Out = Out * 0.5;
  if (Diffuse.a > 0.43) { Out = Out * 0.5;
  if (Diffuse.a > 0.44) { Out = Out * 0.5;
  if (Diffuse.a > 0.45) { Out = Out * 0.5;
  if (Diffuse.a > 0.46) { Out = Out * 0.5;
  if (Diffuse.a > 0.47) { Out = Out * 0.5;
  if (Diffuse.a > 0.48) { Out = Out * 0.5;
  if (Diffuse.a > 0.49) { Out = Out * 0.5;
  if (Diffuse.a > 0.50) { Out = Out * 0.5;
  if (Diffuse.a > 0.51) { Out = Out * 0.5;
  if (Diffuse.a > 0.52) { Out = Out * 0.5;
  if (Diffuse.a > 0.53) { Out = Out * 0.5;
  if (Diffuse.a > 0.54) { Out = Out * 0.5;
  if (Diffuse.a > 0.55) { Out = Out * 0.5;
  if (Diffuse.a > 0.56) { Out = Out * 0.5;
  if (Diffuse.a > 0.57) { Out = Out * 0.5;
  if (Diffuse.a > 0.58) { Out = Out * 0.5;
  if (Diffuse.a > 0.59) { Out = Out * 0.5;
  if (Diffuse.a > 0.60) { Out = Out * 0.5;
  if (Diffuse.a > 0.61) { Out = Out * 0.5;
  if (Diffuse.a > 0.62) { Out = Out * 0.5;
  if (Diffuse.a > 0.63) { Out = Out * 0.5;
  if (Diffuse.a > 0.64) { Out = Out * 0.5;
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
  }
[RENDER_STATE]
  Texture[0] Tex
[END]

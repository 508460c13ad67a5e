[DEFINES]
MATRIX WORLD; // the world
# a comment
[POSITION]
GetPositionMatrix(oPos,WORLD);
GetNormal(n); oDiffuse = n;
GetPosition(p)

[VERTEXFORMAT]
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

[VERTEXFORMAT]
	MORPH
[DEFINES]
	VECTOR Interpolant;
	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX VIEW;
	MATRIX PROJNEARPLANE;
	VECTOR VSParams;
	PSVECTOR PSParams;
	CONST zero;
	MATRIX WORLD;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
			N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
			N = normalise(N);
			u = tPos - Light;
			u = normalise(u);
			u.w = zero.x;
			s.x = (u | N);
			s.x = slt( s.x , VAR.y );
			s.x = s.x * iTexture0.x * VAR.x;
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
		[RENDER_STATE]
			ShadeMode Flat
			ZBuffer True
			ZBufferWrite False
			RenderTarget TwoSided
			TextureCoordinate[0] TexCoo0
[END]

[VERTEXFORMAT]
	XYZ NORMAL TEX0
[DEFINES]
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
			tPos = iPos *4 WORLD;
			N = iNorm *3 WORLD;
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

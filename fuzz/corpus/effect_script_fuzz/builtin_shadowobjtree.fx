[VERTEXFORMAT]
	XYZ NORMAL BLEND TEX0
[DEFINES]
	MATRIX PALETTE[192];
	VECTOR Light;
	VECTOR VAR;
	MATRIX VIEWPROJ;
	MATRIX VIEW;
	MATRIX PROJNEARPLANE;
	VECTOR VSParams;
	PSVECTOR PSParams;
	CONST zero;
[TECHNIQUE] Model3
	[PASS0]
		[POSITION]
			tPos = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];
			tPos2 = iWeights.zzzz*iPos*4PALETTE[iWIndices.z] + iWeights.wwww*iPos*4PALETTE[iWIndices.w];
			tPos += tPos2;
			N = iWeights.xxxx*iNorm*3PALETTE[iWIndices.x] + iWeights.yyyy*iNorm*3PALETTE[iWIndices.y];
			N2 = iWeights.zzzz*iNorm*3PALETTE[iWIndices.z] + iWeights.wwww*iNorm*3PALETTE[iWIndices.w];
			N += N2;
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

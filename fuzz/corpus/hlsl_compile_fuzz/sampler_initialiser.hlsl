
sampler r={0++}
#pragma once

// The device the 2D drawing services and the script's drawing built-ins draw on: the program's device,
// or one a test gives. The buffers this library keeps (the triangle batch and the post effects) belong
// to that device and are released when another is chosen.

struct RenderDevice;

RenderDevice& drawDevice();
// Null chooses the program's device again. The previous device must still exist.
void drawDeviceUse(RenderDevice* device);

// Every device-bound buffer of this library released (they are made again on first use).
void renderReleaseDeviceBuffers();

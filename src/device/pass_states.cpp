// The render states of an effect pass: the shared decisions, carried to the device through devSetState
// and the back end's blend operations.

#include "device/render_device.h"
#include "device/state_switcher.h"

// The range test relies on the blend factor codes being consecutive. Unset or foreign codes give
// the caller's fallback.
int32_t devBlendFactorCode(int32_t code, int32_t otherwise) {
    return code >= CODE_ZERO && code <= CODE_INVDSTCOLOR ? code : otherwise;
}

uint32_t devBlendNumber(int32_t factorCode) {
    static constexpr uint32_t NUMBERS[10] = {1, 2, 5, 6, 3, 4, 7, 8, 9, 10};
    // An unknown code becomes CODE_ONE first, which keeps the index inside the table. The table is
    // ordered by distance from CODE_ZERO, so it must change along with the codes.
    return NUMBERS[devBlendFactorCode(factorCode, CODE_ONE) - CODE_ZERO];
}

void devApplyPassStates(RenderDevice& device, const int32_t* states) {
    const int32_t blend = states[PASS_BLEND], src = states[PASS_SRCBLEND], dst = states[PASS_DSTBLEND];
    const int32_t z = states[PASS_ZBUFFER], zWrite = states[PASS_ZBUFFERWRITE], bias = states[PASS_ZBIAS];
    const int32_t shade = states[PASS_SHADEMODE], cull = states[PASS_CULL];
    const int32_t target = states[PASS_RENDERTARGET], stencil = states[PASS_STENCIL];

    device.blendSignature = blend + src + dst;
    // This comparison has to run before the blocks below, because they overwrite the cached values
    // it reads.
    if (z != device.passZBuffer || zWrite != device.passZBufferWrite || bias != device.passZBias ||
        src != device.passSrcBlend || dst != device.passDstBlend || blend != device.passBlend ||
        cull != device.passCull || target != device.passRenderTarget || stencil != device.passStencil)
        device.pipelineStale = 1;
    if (z != device.passZBuffer || zWrite != device.passZBufferWrite) {
        device.passZBuffer = z;
        device.passZBufferWrite = zWrite;
        // The order matters, as the last call on state 1 stands: z TRUE with write FALSE sends 1
        // then 17, while z FALSE ends on 0 whatever the write code is.
        if (z == CODE_TRUE) devSetState(device, 1, 1);
        if (zWrite == CODE_FALSE) devSetState(device, 1, 17);
        if (z == CODE_FALSE) devSetState(device, 1, 0);
    }
    // Shade mode has no cached value, so it is sent on every pass that names it and does not mark
    // the pipeline stale.
    if (shade == CODE_SMOOTH) devSetState(device, 3, 1);
    if (shade == CODE_FLAT) devSetState(device, 3, 0);
    if (bias != device.passZBias) {
        device.passZBias = bias;
        // CODE_OFFSET_3 sends 3; a code outside the eight offsets sends 0.
        devSetState(device, 11, bias >= CODE_OFFSET_0 && bias <= CODE_OFFSET_7 ? bias - CODE_OFFSET_0 : 0);
    }
    if (src != device.passSrcBlend) {
        device.passSrcBlend = src;
        // Forgetting the cached blend makes the blend block below run even when blending stays on,
        // which is how new factors reach the back end.
        device.passBlend = CODE_UNDEFINED;
    }
    if (dst != device.passDstBlend) {
        device.passDstBlend = dst;
        device.passBlend = CODE_UNDEFINED;
    }
    if (blend != device.passBlend) {
        // A code that is neither TRUE nor FALSE is remembered but changes nothing on the device.
        device.passBlend = blend;
        if (blend == CODE_TRUE)
            devPassBlendOn(device, devBlendFactorCode(src, CODE_ONE), devBlendFactorCode(dst, CODE_ZERO));
        else if (blend == CODE_FALSE)
            devPassBlendOff(device);
    }
    if (cull != device.passCull) {
        device.passCull = cull;
        if (cull == CODE_NONE) devSetState(device, 4, 0);
        if (cull == CODE_CW) devSetState(device, 4, 4);
        if (cull == CODE_CCW) devSetState(device, 4, 5);
    }
    if (target != device.passRenderTarget) {
        // Cached even when the switch sends nothing, so a repeat of the same code is skipped.
        device.passRenderTarget = target;
        switch (target) {
        case CODE_STENCIL: devSetState(device, 9, 19); break;
        case CODE_RENDER: devSetState(device, 9, 20); break;
        case CODE_BOTH: devSetState(device, 9, 21); break;
        case CODE_ZBUFFER: devSetState(device, 9, 35); break;
        case CODE_BOTHZ: devSetState(device, 9, 70); break;
        case CODE_TWOSIDED: devStencilVolumeStates(device); break;
        default: break;  // STENCIL_NOZTEST and unset: nothing
        }
    }
    if (stencil != device.passStencil) {
        device.passStencil = stencil;
        static constexpr int32_t STENCIL_KINDS[][2] = {
            {CODE_INCREMENT, 22}, {CODE_DECREMENT, 23},  {CODE_SET_ONE, 24}, {CODE_EQUAL_ZERO, 25},
            {CODE_EQUAL_ONE, 26}, {CODE_ALWAYS, 258},    {CODE_NOT_ONE, 28}, {CODE_NOT_ZERO, 29},
            {CODE_LEQUAL_ONE, 30}, {CODE_GEQUAL_ONE, 31},
        };
        // A stencil code missing from the table matches no row and leaves the device state as it
        // was.
        for (const auto& s : STENCIL_KINDS)
            if (s[0] == stencil) devSetState(device, 12, s[1]);
    }
}

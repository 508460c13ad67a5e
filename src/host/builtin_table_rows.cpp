// Generated once from the built-in list and kept as data; edit rows here by hand.
// Rows: 200 constants (row 0 a placeholder), an end row, 2,955 functions, an end row.

#include <cstdint>

#include "host/builtin_table_data.h"

namespace {

// Constant cells. NURB and FXYZ share one cell, as do MULTIPLE and WATERBUMP. GLOW starts on a
// stand-in cell that the scene binds to its glow field; KEY, SPEED and NBFRAMES likewise until the
// key-frame store binds its own.
int32_t intCells[189] = {
    17,  // WRITEOFF
    256,  // LESS
    257,  // GREATER
    258,  // ALWAYS
    259,  // LESSEQUAL
    260,  // GREATEREQUAL
    261,  // EQUAL
    262,  // NOTEQUAL
    263,  // NEVER
    264,  // ENABLE
    265,  // DISABLE
    21,  // BOTH
    19,  // STENCIL
    20,  // RENDER
    70,  // BOTH_WRITE_Z
    26,  // EQUAL_ONE
    258,  // ALWAYS
    28,  // NOT_ONE
    29,  // NOT_ZERO
    90,  // NOT_ZERO_REPLACE
    30,  // LESSEQUAL_ONE
    31,  // GREATEREQUAL_ONE
    25,  // EQUAL_ZERO
    91,  // EQUAL_ZERO_REPLACE
    22,  // INCREMENT
    32,  // INCREMENTSAT
    24,  // SET_ONE
    78,  // SET_ZERO
    23,  // DECREMENT
    33,  // DECREMENTSAT
    1,  // LIST
    2,  // CHECK
    3,  // SLIDER
    4,  // BUTTON
    1,  // SET
    2,  // SETNAME
    3,  // LENGTH
    4,  // GETSTATE
    5,  // SETTEXT
    6,  // GETINT
    7,  // SETINT
    8,  // GETCHECK
    9,  // SETCHECK
    10,  // SETSLIDER
    11,  // GETSLIDER
    12,  // FILL
    13,  // FILLDIR
    14,  // FILLFILES
    15,  // FILLTEXT
    16,  // SELECTED
    17,  // POSITION
    18,  // DRAW
    20,  // EDIT
    21,  // FREE
    22,  // GETTEXT
    -100,  // KEY_START
    -101,  // KEY_END
    -102,  // KEY_MID
    0,  // LEFT
    1,  // RIGHT
    2,  // UP
    3,  // DOWN
    4,  // SPACE
    32,  // ESCAPE
    5,  // RETURN
    6,  // LSHIFT
    7,  // RSHIFT
    24,  // INSERT
    25,  // BACK
    26,  // HOME
    27,  // DELETE
    28,  // END
    29,  // PAGEUP
    30,  // PAGEDOWN
    31,  // TAB
    8,  // F1
    9,  // F2
    10,  // F3
    11,  // F4
    12,  // F5
    13,  // F6
    14,  // F7
    15,  // F8
    16,  // F9
    17,  // F0
    22,  // LCTRL
    23,  // RCTRL
    18,  // FUNCTION0
    19,  // FUNCTION1
    20,  // FUNCTION2
    21,  // FUNCTION4
    -1,  // WHEEL
    -666,  // MODULE
    1,  // ON
    0,  // OFF
    2,  // MULTIPLE
    0,  // KEY
    0,  // SPEED
    0,  // NBFRAMES
    0,  // PARAMETER1
    0,  // PARAMETER2
    0,  // PARAMETER3
    0,  // PARAMETER4
    1,  // LEVELORTHO
    1,  // DRAWENV
    2,  // CAMERA
    3,  // SHOWINFOS
    4,  // SHOWGRID
    5,  // EXECUTESCRIPT
    6,  // SINGLE
    7,  // LIGHTS
    8,  // OBJINFOS
    0,  // HIGHLIGHT
    0,  // GLOW
    1023,  // TEXTURE_WHITE
    1022,  // TEXTURE_LIGHT
    0,  // ALPHABETA_DEPTH
    0,  // ALPHABETA_COLOR
    0,  // ALPHABETA_NUMBER
    0,  // REC_DEPTH
    2,  // READ
    1,  // WRITE
    -1,  // BASIC
    999,  // NOISE
    2,  // TEXTURE_NT2
    1,  // TEXTURE_NT
    14,  // TEXTURE_NTPLUSONE
    3,  // TEXTURE_NL
    4,  // TEXTURE_NLV
    5,  // TEXTURE_BUMP
    15,  // TEXTURE_BUMPPLUSONE
    16,  // TEXTURE_DISPLACE
    17,  // TEXTURE_HORIZON
    6,  // TEXTURE_0
    7,  // TEXTURE_1
    8,  // TEXTURE_2
    9,  // TEXTURE_3
    10,  // TEXTURE_4
    11,  // TEXTURE_5
    12,  // TEXTURE_6
    13,  // TEXTURE_7
    19,  // TEXTURE
    13,  // PRIMARY
    50038,  // SECONDARY1
    50039,  // SECONDARY2
    50040,  // SECONDARY3
    50041,  // SECONDARY4
    50042,  // SECONDARY5
    50043,  // SECONDARY6
    50044,  // SECONDARY7
    50045,  // SECONDARY8
    50046,  // SECONDARY9
    50047,  // SECONDARY10
    50048,  // SECONDARY11
    50049,  // SECONDARY12
    50050,  // SECONDARY13
    50051,  // SECONDARY14
    50052,  // SECONDARY15
    50053,  // SECONDARY16
    50054,  // SECONDARY17
    50055,  // SECONDARY18
    50056,  // SECONDARY19
    50057,  // SECONDARY20
    50058,  // SECONDARY21
    0,  // NBWO
    0,  // NBWOADDED
    1,  // BLEND_ON
    0,  // BLEND_OFF
    104,  // BLEND_ADD
    18,  // BLEND_HIGH
    62,  // BLEND_COLOR
    5,  // MESH
    6,  // FULLMESH
    0,  // BOX
    4,  // SPHERE
    1,  // CYLINDER_X
    2,  // CYLINDER_Y
    3,  // CYLINDER_Z
    0,  // OPENGL
    -666,  // DAYLIGHT
    2,  // HIGHQUALITY
    1,  // MEDIUMQUALITY
    0,  // LOWQUALITY
    2,  // SCALERENDER
    -666,  // MAINSCENE
    -1,  // ACTUALSCENE
    0,  // MESSAGE_ID
    0,  // MESSAGE_OPTION
    33,  // ALTGR
};

float floatCells[8] = {
    3.1415925f,  // PI
    1.0f,  // TIME_DT
    0.0f,  // X
    0.0f,  // Y
    0.0f,  // Z
    0.0f,  // NURB
    1.0f,  // TEST_UP
    100.0f,  // TEST_DOWN
};

int32_t YUB_MSABI pi0(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(0); }
int32_t YUB_MSABI pi1(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1); }
int32_t YUB_MSABI pi2(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2); }
int32_t YUB_MSABI pi3(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(3); }
int32_t YUB_MSABI pi4(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(4); }
int32_t YUB_MSABI pi5(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(5); }
int32_t YUB_MSABI pi6(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(6); }
int32_t YUB_MSABI pi7(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(7); }
int32_t YUB_MSABI pi8(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(8); }
int32_t YUB_MSABI pi9(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(9); }
int32_t YUB_MSABI pi10(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(10); }
int32_t YUB_MSABI pi11(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(11); }
int32_t YUB_MSABI pi12(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(12); }
int32_t YUB_MSABI pi13(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(13); }
int32_t YUB_MSABI pi14(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(14); }
int32_t YUB_MSABI pi15(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(15); }
int32_t YUB_MSABI pi16(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(16); }
int32_t YUB_MSABI pi17(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(17); }
int32_t YUB_MSABI pi18(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(18); }
int32_t YUB_MSABI pi19(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(19); }
int32_t YUB_MSABI pi20(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(20); }
int32_t YUB_MSABI pi21(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(21); }
int32_t YUB_MSABI pi22(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(22); }
int32_t YUB_MSABI pi23(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(23); }
int32_t YUB_MSABI pi24(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(24); }
int32_t YUB_MSABI pi25(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(25); }
int32_t YUB_MSABI pi26(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(26); }
int32_t YUB_MSABI pi27(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(27); }
int32_t YUB_MSABI pi28(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(28); }
int32_t YUB_MSABI pi29(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(29); }
int32_t YUB_MSABI pi30(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(30); }
int32_t YUB_MSABI pi31(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(31); }
int32_t YUB_MSABI pi32(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(32); }
int32_t YUB_MSABI pi33(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(33); }
int32_t YUB_MSABI pi34(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(34); }
int32_t YUB_MSABI pi35(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(35); }
int32_t YUB_MSABI pi36(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(36); }
int32_t YUB_MSABI pi37(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(37); }
int32_t YUB_MSABI pi38(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(38); }
int32_t YUB_MSABI pi39(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(39); }
int32_t YUB_MSABI pi40(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(40); }
int32_t YUB_MSABI pi41(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(41); }
int32_t YUB_MSABI pi42(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(42); }
int32_t YUB_MSABI pi43(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(43); }
int32_t YUB_MSABI pi44(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(44); }
int32_t YUB_MSABI pi45(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(45); }
int32_t YUB_MSABI pi46(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(46); }
int32_t YUB_MSABI pi47(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(47); }
int32_t YUB_MSABI pi48(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(48); }
int32_t YUB_MSABI pi49(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(49); }
int32_t YUB_MSABI pi50(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(50); }
int32_t YUB_MSABI pi51(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(51); }
int32_t YUB_MSABI pi52(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(52); }
float YUB_MSABI pf53(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(53); }
int32_t YUB_MSABI pi54(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(54); }
int32_t YUB_MSABI pi55(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(55); }
int32_t YUB_MSABI pi56(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(56); }
int32_t YUB_MSABI pi57(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(57); }
int32_t YUB_MSABI pi58(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(58); }
int32_t YUB_MSABI pi59(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(59); }
int32_t YUB_MSABI pi60(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(60); }
int32_t YUB_MSABI pi61(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(61); }
int32_t YUB_MSABI pi62(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(62); }
int32_t YUB_MSABI pi63(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(63); }
int32_t YUB_MSABI pi64(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(64); }
int32_t YUB_MSABI pi65(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(65); }
int32_t YUB_MSABI pi66(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(66); }
int32_t YUB_MSABI pi67(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(67); }
int32_t YUB_MSABI pi68(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(68); }
int32_t YUB_MSABI pi69(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(69); }
int32_t YUB_MSABI pi70(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(70); }
int32_t YUB_MSABI pi71(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(71); }
int32_t YUB_MSABI pi72(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(72); }
int32_t YUB_MSABI pi73(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(73); }
int32_t YUB_MSABI pi74(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(74); }
int32_t YUB_MSABI pi75(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(75); }
int32_t YUB_MSABI pi76(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(76); }
int32_t YUB_MSABI pi77(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(77); }
int32_t YUB_MSABI pi78(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(78); }
int32_t YUB_MSABI pi79(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(79); }
int32_t YUB_MSABI pi80(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(80); }
int32_t YUB_MSABI pi81(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(81); }
int32_t YUB_MSABI pi82(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(82); }
int32_t YUB_MSABI pi83(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(83); }
int32_t YUB_MSABI pi84(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(84); }
int32_t YUB_MSABI pi85(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(85); }
int32_t YUB_MSABI pi86(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(86); }
int32_t YUB_MSABI pi87(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(87); }
int32_t YUB_MSABI pi88(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(88); }
int32_t YUB_MSABI pi89(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(89); }
int32_t YUB_MSABI pi90(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(90); }
float YUB_MSABI pf91(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(91); }
int32_t YUB_MSABI pi92(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(92); }
int32_t YUB_MSABI pi93(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(93); }
int32_t YUB_MSABI pi94(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(94); }
int32_t YUB_MSABI pi95(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(95); }
int32_t YUB_MSABI pi96(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(96); }
int32_t YUB_MSABI pi97(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(97); }
int32_t YUB_MSABI pi98(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(98); }
int32_t YUB_MSABI pi99(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(99); }
int32_t YUB_MSABI pi100(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(100); }
int32_t YUB_MSABI pi101(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(101); }
int32_t YUB_MSABI pi102(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(102); }
int32_t YUB_MSABI pi103(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(103); }
int32_t YUB_MSABI pi104(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(104); }
int32_t YUB_MSABI pi105(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(105); }
int32_t YUB_MSABI pi106(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(106); }
int32_t YUB_MSABI pi107(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(107); }
int32_t YUB_MSABI pi108(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(108); }
int32_t YUB_MSABI pi109(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(109); }
int32_t YUB_MSABI pi110(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(110); }
int32_t YUB_MSABI pi111(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(111); }
int32_t YUB_MSABI pi112(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(112); }
int32_t YUB_MSABI pi113(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(113); }
int32_t YUB_MSABI pi114(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(114); }
int32_t YUB_MSABI pi115(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(115); }
int32_t YUB_MSABI pi116(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(116); }
int32_t YUB_MSABI pi117(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(117); }
int32_t YUB_MSABI pi118(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(118); }
int32_t YUB_MSABI pi119(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(119); }
int32_t YUB_MSABI pi120(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(120); }
int32_t YUB_MSABI pi121(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(121); }
int32_t YUB_MSABI pi122(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(122); }
int32_t YUB_MSABI pi123(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(123); }
int32_t YUB_MSABI pi124(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(124); }
int32_t YUB_MSABI pi125(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(125); }
int32_t YUB_MSABI pi126(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(126); }
int32_t YUB_MSABI pi127(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(127); }
int32_t YUB_MSABI pi128(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(128); }
int32_t YUB_MSABI pi129(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(129); }
int32_t YUB_MSABI pi130(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(130); }
int32_t YUB_MSABI pi131(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(131); }
int32_t YUB_MSABI pi132(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(132); }
int32_t YUB_MSABI pi133(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(133); }
int32_t YUB_MSABI pi134(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(134); }
int32_t YUB_MSABI pi135(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(135); }
int32_t YUB_MSABI pi136(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(136); }
int32_t YUB_MSABI pi137(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(137); }
int32_t YUB_MSABI pi138(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(138); }
int32_t YUB_MSABI pi139(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(139); }
int32_t YUB_MSABI pi140(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(140); }
int32_t YUB_MSABI pi141(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(141); }
int32_t YUB_MSABI pi142(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(142); }
int32_t YUB_MSABI pi143(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(143); }
int32_t YUB_MSABI pi144(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(144); }
int32_t YUB_MSABI pi145(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(145); }
int32_t YUB_MSABI pi146(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(146); }
int32_t YUB_MSABI pi147(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(147); }
int32_t YUB_MSABI pi148(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(148); }
int32_t YUB_MSABI pi149(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(149); }
int32_t YUB_MSABI pi150(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(150); }
int32_t YUB_MSABI pi151(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(151); }
int32_t YUB_MSABI pi152(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(152); }
int32_t YUB_MSABI pi153(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(153); }
int32_t YUB_MSABI pi154(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(154); }
int32_t YUB_MSABI pi155(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(155); }
int32_t YUB_MSABI pi156(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(156); }
int32_t YUB_MSABI pi157(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(157); }
int32_t YUB_MSABI pi158(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(158); }
int32_t YUB_MSABI pi159(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(159); }
int32_t YUB_MSABI pi160(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(160); }
int32_t YUB_MSABI pi161(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(161); }
int32_t YUB_MSABI pi162(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(162); }
int32_t YUB_MSABI pi163(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(163); }
int32_t YUB_MSABI pi164(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(164); }
int32_t YUB_MSABI pi165(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(165); }
int32_t YUB_MSABI pi166(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(166); }
int32_t YUB_MSABI pi167(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(167); }
int32_t YUB_MSABI pi168(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(168); }
int32_t YUB_MSABI pi169(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(169); }
int32_t YUB_MSABI pi170(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(170); }
int32_t YUB_MSABI pi171(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(171); }
int32_t YUB_MSABI pi172(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(172); }
int32_t YUB_MSABI pi173(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(173); }
int32_t YUB_MSABI pi174(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(174); }
int32_t YUB_MSABI pi175(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(175); }
int32_t YUB_MSABI pi176(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(176); }
int32_t YUB_MSABI pi177(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(177); }
int32_t YUB_MSABI pi178(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(178); }
int32_t YUB_MSABI pi179(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(179); }
int32_t YUB_MSABI pi180(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(180); }
int32_t YUB_MSABI pi181(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(181); }
int32_t YUB_MSABI pi182(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(182); }
int32_t YUB_MSABI pi183(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(183); }
int32_t YUB_MSABI pi184(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(184); }
int32_t YUB_MSABI pi185(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(185); }
int32_t YUB_MSABI pi186(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(186); }
int32_t YUB_MSABI pi187(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(187); }
int32_t YUB_MSABI pi188(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(188); }
int32_t YUB_MSABI pi189(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(189); }
int32_t YUB_MSABI pi190(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(190); }
int32_t YUB_MSABI pi191(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(191); }
int32_t YUB_MSABI pi192(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(192); }
int32_t YUB_MSABI pi193(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(193); }
int32_t YUB_MSABI pi194(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(194); }
int32_t YUB_MSABI pi195(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(195); }
int32_t YUB_MSABI pi196(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(196); }
int32_t YUB_MSABI pi197(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(197); }
int32_t YUB_MSABI pi198(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(198); }
int32_t YUB_MSABI pi199(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(199); }
int32_t YUB_MSABI pi200(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(200); }
int32_t YUB_MSABI pi201(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(201); }
float YUB_MSABI pf202(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(202); }
float YUB_MSABI pf203(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(203); }
int32_t YUB_MSABI pi204(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(204); }
float YUB_MSABI pf205(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(205); }
float YUB_MSABI pf206(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(206); }
int32_t YUB_MSABI pi207(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(207); }
int32_t YUB_MSABI pi208(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(208); }
int32_t YUB_MSABI pi209(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(209); }
int32_t YUB_MSABI pi210(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(210); }
float YUB_MSABI pf211(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(211); }
int32_t YUB_MSABI pi212(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(212); }
int32_t YUB_MSABI pi213(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(213); }
int32_t YUB_MSABI pi214(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(214); }
int32_t YUB_MSABI pi215(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(215); }
int32_t YUB_MSABI pi216(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(216); }
int32_t YUB_MSABI pi217(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(217); }
int32_t YUB_MSABI pi218(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(218); }
int32_t YUB_MSABI pi219(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(219); }
int32_t YUB_MSABI pi220(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(220); }
int32_t YUB_MSABI pi221(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(221); }
int32_t YUB_MSABI pi222(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(222); }
float YUB_MSABI pf223(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(223); }
float YUB_MSABI pf224(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(224); }
float YUB_MSABI pf225(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(225); }
float YUB_MSABI pf226(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(226); }
float YUB_MSABI pf227(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(227); }
float YUB_MSABI pf228(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(228); }
float YUB_MSABI pf229(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(229); }
float YUB_MSABI pf230(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(230); }
float YUB_MSABI pf231(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(231); }
float YUB_MSABI pf232(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(232); }
float YUB_MSABI pf233(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(233); }
float YUB_MSABI pf234(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(234); }
float YUB_MSABI pf235(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(235); }
float YUB_MSABI pf236(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(236); }
float YUB_MSABI pf237(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(237); }
float YUB_MSABI pf238(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(238); }
float YUB_MSABI pf239(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(239); }
float YUB_MSABI pf240(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(240); }
float YUB_MSABI pf241(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(241); }
float YUB_MSABI pf242(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(242); }
float YUB_MSABI pf243(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(243); }
float YUB_MSABI pf244(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(244); }
float YUB_MSABI pf245(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(245); }
float YUB_MSABI pf246(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(246); }
float YUB_MSABI pf247(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(247); }
int32_t YUB_MSABI pi248(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(248); }
int32_t YUB_MSABI pi249(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(249); }
int32_t YUB_MSABI pi250(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(250); }
int32_t YUB_MSABI pi251(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(251); }
int32_t YUB_MSABI pi252(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(252); }
int32_t YUB_MSABI pi253(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(253); }
int32_t YUB_MSABI pi254(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(254); }
int32_t YUB_MSABI pi255(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(255); }
int32_t YUB_MSABI pi256(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(256); }
int32_t YUB_MSABI pi257(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(257); }
int32_t YUB_MSABI pi258(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(258); }
int32_t YUB_MSABI pi259(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(259); }
int32_t YUB_MSABI pi260(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(260); }
int32_t YUB_MSABI pi261(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(261); }
int32_t YUB_MSABI pi262(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(262); }
int32_t YUB_MSABI pi263(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(263); }
int32_t YUB_MSABI pi264(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(264); }
int32_t YUB_MSABI pi265(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(265); }
int32_t YUB_MSABI pi266(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(266); }
int32_t YUB_MSABI pi267(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(267); }
int32_t YUB_MSABI pi268(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(268); }
int32_t YUB_MSABI pi269(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(269); }
int32_t YUB_MSABI pi270(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(270); }
int32_t YUB_MSABI pi271(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(271); }
int32_t YUB_MSABI pi272(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(272); }
int32_t YUB_MSABI pi273(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(273); }
int32_t YUB_MSABI pi274(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(274); }
int32_t YUB_MSABI pi275(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(275); }
int32_t YUB_MSABI pi276(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(276); }
int32_t YUB_MSABI pi277(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(277); }
int32_t YUB_MSABI pi278(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(278); }
int32_t YUB_MSABI pi279(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(279); }
int32_t YUB_MSABI pi280(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(280); }
int32_t YUB_MSABI pi281(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(281); }
int32_t YUB_MSABI pi282(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(282); }
int32_t YUB_MSABI pi283(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(283); }
int32_t YUB_MSABI pi284(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(284); }
float YUB_MSABI pf285(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(285); }
int32_t YUB_MSABI pi286(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(286); }
int32_t YUB_MSABI pi287(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(287); }
int32_t YUB_MSABI pi288(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(288); }
int32_t YUB_MSABI pi289(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(289); }
int32_t YUB_MSABI pi290(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(290); }
int32_t YUB_MSABI pi291(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(291); }
int32_t YUB_MSABI pi292(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(292); }
int32_t YUB_MSABI pi293(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(293); }
int32_t YUB_MSABI pi294(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(294); }
int32_t YUB_MSABI pi295(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(295); }
int32_t YUB_MSABI pi296(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(296); }
int32_t YUB_MSABI pi297(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(297); }
int32_t YUB_MSABI pi298(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(298); }
int32_t YUB_MSABI pi299(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(299); }
int32_t YUB_MSABI pi300(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(300); }
int32_t YUB_MSABI pi301(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(301); }
int32_t YUB_MSABI pi302(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(302); }
int32_t YUB_MSABI pi303(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(303); }
int32_t YUB_MSABI pi304(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(304); }
int32_t YUB_MSABI pi305(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(305); }
int32_t YUB_MSABI pi306(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(306); }
int32_t YUB_MSABI pi307(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(307); }
float YUB_MSABI pf308(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(308); }
float YUB_MSABI pf309(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(309); }
int32_t YUB_MSABI pi310(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(310); }
int32_t YUB_MSABI pi311(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(311); }
int32_t YUB_MSABI pi312(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(312); }
int32_t YUB_MSABI pi313(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(313); }
int32_t YUB_MSABI pi314(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(314); }
int32_t YUB_MSABI pi315(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(315); }
int32_t YUB_MSABI pi316(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(316); }
int32_t YUB_MSABI pi317(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(317); }
int32_t YUB_MSABI pi318(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(318); }
int32_t YUB_MSABI pi319(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(319); }
int32_t YUB_MSABI pi320(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(320); }
int32_t YUB_MSABI pi321(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(321); }
int32_t YUB_MSABI pi322(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(322); }
int32_t YUB_MSABI pi323(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(323); }
int32_t YUB_MSABI pi324(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(324); }
int32_t YUB_MSABI pi325(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(325); }
int32_t YUB_MSABI pi326(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(326); }
int32_t YUB_MSABI pi327(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(327); }
int32_t YUB_MSABI pi328(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(328); }
int32_t YUB_MSABI pi329(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(329); }
int32_t YUB_MSABI pi330(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(330); }
float YUB_MSABI pf331(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(331); }
int32_t YUB_MSABI pi332(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(332); }
int32_t YUB_MSABI pi333(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(333); }
float YUB_MSABI pf334(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(334); }
int32_t YUB_MSABI pi335(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(335); }
int32_t YUB_MSABI pi336(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(336); }
int32_t YUB_MSABI pi337(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(337); }
int32_t YUB_MSABI pi338(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(338); }
int32_t YUB_MSABI pi339(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(339); }
int32_t YUB_MSABI pi340(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(340); }
int32_t YUB_MSABI pi341(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(341); }
int32_t YUB_MSABI pi342(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(342); }
int32_t YUB_MSABI pi343(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(343); }
int32_t YUB_MSABI pi344(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(344); }
int32_t YUB_MSABI pi345(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(345); }
int32_t YUB_MSABI pi346(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(346); }
int32_t YUB_MSABI pi347(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(347); }
int32_t YUB_MSABI pi348(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(348); }
int32_t YUB_MSABI pi349(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(349); }
int32_t YUB_MSABI pi350(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(350); }
int32_t YUB_MSABI pi351(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(351); }
int32_t YUB_MSABI pi352(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(352); }
int32_t YUB_MSABI pi353(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(353); }
int32_t YUB_MSABI pi354(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(354); }
int32_t YUB_MSABI pi355(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(355); }
int32_t YUB_MSABI pi356(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(356); }
int32_t YUB_MSABI pi357(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(357); }
int32_t YUB_MSABI pi358(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(358); }
int32_t YUB_MSABI pi359(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(359); }
int32_t YUB_MSABI pi360(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(360); }
int32_t YUB_MSABI pi361(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(361); }
int32_t YUB_MSABI pi362(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(362); }
int32_t YUB_MSABI pi363(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(363); }
int32_t YUB_MSABI pi364(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(364); }
int32_t YUB_MSABI pi365(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(365); }
int32_t YUB_MSABI pi366(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(366); }
int32_t YUB_MSABI pi367(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(367); }
int32_t YUB_MSABI pi368(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(368); }
int32_t YUB_MSABI pi369(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(369); }
int32_t YUB_MSABI pi370(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(370); }
int32_t YUB_MSABI pi371(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(371); }
int32_t YUB_MSABI pi372(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(372); }
int32_t YUB_MSABI pi373(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(373); }
int32_t YUB_MSABI pi374(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(374); }
int32_t YUB_MSABI pi375(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(375); }
int32_t YUB_MSABI pi376(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(376); }
int32_t YUB_MSABI pi377(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(377); }
int32_t YUB_MSABI pi378(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(378); }
int32_t YUB_MSABI pi379(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(379); }
int32_t YUB_MSABI pi380(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(380); }
int32_t YUB_MSABI pi381(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(381); }
int32_t YUB_MSABI pi382(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(382); }
int32_t YUB_MSABI pi383(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(383); }
float YUB_MSABI pf384(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(384); }
int32_t YUB_MSABI pi385(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(385); }
int32_t YUB_MSABI pi386(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(386); }
int32_t YUB_MSABI pi387(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(387); }
int32_t YUB_MSABI pi388(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(388); }
int32_t YUB_MSABI pi389(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(389); }
int32_t YUB_MSABI pi390(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(390); }
int32_t YUB_MSABI pi391(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(391); }
int32_t YUB_MSABI pi392(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(392); }
int32_t YUB_MSABI pi393(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(393); }
int32_t YUB_MSABI pi394(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(394); }
int32_t YUB_MSABI pi395(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(395); }
int32_t YUB_MSABI pi396(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(396); }
int32_t YUB_MSABI pi397(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(397); }
int32_t YUB_MSABI pi398(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(398); }
int32_t YUB_MSABI pi399(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(399); }
int32_t YUB_MSABI pi400(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(400); }
int32_t YUB_MSABI pi401(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(401); }
int32_t YUB_MSABI pi402(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(402); }
int32_t YUB_MSABI pi403(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(403); }
int32_t YUB_MSABI pi404(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(404); }
int32_t YUB_MSABI pi405(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(405); }
int32_t YUB_MSABI pi406(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(406); }
int32_t YUB_MSABI pi407(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(407); }
int32_t YUB_MSABI pi408(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(408); }
int32_t YUB_MSABI pi409(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(409); }
int32_t YUB_MSABI pi410(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(410); }
int32_t YUB_MSABI pi411(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(411); }
int32_t YUB_MSABI pi412(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(412); }
int32_t YUB_MSABI pi413(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(413); }
int32_t YUB_MSABI pi414(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(414); }
int32_t YUB_MSABI pi415(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(415); }
int32_t YUB_MSABI pi416(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(416); }
int32_t YUB_MSABI pi417(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(417); }
int32_t YUB_MSABI pi418(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(418); }
int32_t YUB_MSABI pi419(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(419); }
int32_t YUB_MSABI pi420(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(420); }
int32_t YUB_MSABI pi421(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(421); }
int32_t YUB_MSABI pi422(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(422); }
int32_t YUB_MSABI pi423(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(423); }
int32_t YUB_MSABI pi424(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(424); }
int32_t YUB_MSABI pi425(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(425); }
int32_t YUB_MSABI pi426(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(426); }
int32_t YUB_MSABI pi427(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(427); }
int32_t YUB_MSABI pi428(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(428); }
int32_t YUB_MSABI pi429(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(429); }
int32_t YUB_MSABI pi430(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(430); }
int32_t YUB_MSABI pi431(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(431); }
int32_t YUB_MSABI pi432(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(432); }
int32_t YUB_MSABI pi433(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(433); }
float YUB_MSABI pf434(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(434); }
int32_t YUB_MSABI pi435(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(435); }
int32_t YUB_MSABI pi436(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(436); }
int32_t YUB_MSABI pi437(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(437); }
int32_t YUB_MSABI pi438(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(438); }
int32_t YUB_MSABI pi439(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(439); }
int32_t YUB_MSABI pi440(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(440); }
int32_t YUB_MSABI pi441(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(441); }
int32_t YUB_MSABI pi442(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(442); }
int32_t YUB_MSABI pi443(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(443); }
int32_t YUB_MSABI pi444(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(444); }
int32_t YUB_MSABI pi445(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(445); }
int32_t YUB_MSABI pi446(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(446); }
int32_t YUB_MSABI pi447(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(447); }
int32_t YUB_MSABI pi448(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(448); }
int32_t YUB_MSABI pi449(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(449); }
int32_t YUB_MSABI pi450(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(450); }
int32_t YUB_MSABI pi451(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(451); }
int32_t YUB_MSABI pi452(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(452); }
int32_t YUB_MSABI pi453(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(453); }
int32_t YUB_MSABI pi454(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(454); }
int32_t YUB_MSABI pi455(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(455); }
int32_t YUB_MSABI pi456(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(456); }
int32_t YUB_MSABI pi457(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(457); }
int32_t YUB_MSABI pi458(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(458); }
int32_t YUB_MSABI pi459(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(459); }
int32_t YUB_MSABI pi460(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(460); }
int32_t YUB_MSABI pi461(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(461); }
int32_t YUB_MSABI pi462(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(462); }
int32_t YUB_MSABI pi463(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(463); }
int32_t YUB_MSABI pi464(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(464); }
int32_t YUB_MSABI pi465(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(465); }
int32_t YUB_MSABI pi466(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(466); }
int32_t YUB_MSABI pi467(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(467); }
int32_t YUB_MSABI pi468(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(468); }
int32_t YUB_MSABI pi469(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(469); }
int32_t YUB_MSABI pi470(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(470); }
int32_t YUB_MSABI pi471(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(471); }
int32_t YUB_MSABI pi472(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(472); }
int32_t YUB_MSABI pi473(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(473); }
int32_t YUB_MSABI pi474(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(474); }
int32_t YUB_MSABI pi475(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(475); }
int32_t YUB_MSABI pi476(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(476); }
int32_t YUB_MSABI pi477(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(477); }
int32_t YUB_MSABI pi478(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(478); }
int32_t YUB_MSABI pi479(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(479); }
int32_t YUB_MSABI pi480(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(480); }
int32_t YUB_MSABI pi481(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(481); }
int32_t YUB_MSABI pi482(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(482); }
int32_t YUB_MSABI pi483(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(483); }
int32_t YUB_MSABI pi484(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(484); }
int32_t YUB_MSABI pi485(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(485); }
int32_t YUB_MSABI pi486(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(486); }
int32_t YUB_MSABI pi487(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(487); }
int32_t YUB_MSABI pi488(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(488); }
int32_t YUB_MSABI pi489(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(489); }
int32_t YUB_MSABI pi490(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(490); }
int32_t YUB_MSABI pi491(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(491); }
int32_t YUB_MSABI pi492(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(492); }
int32_t YUB_MSABI pi493(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(493); }
int32_t YUB_MSABI pi494(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(494); }
int32_t YUB_MSABI pi495(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(495); }
int32_t YUB_MSABI pi496(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(496); }
int32_t YUB_MSABI pi497(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(497); }
int32_t YUB_MSABI pi498(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(498); }
int32_t YUB_MSABI pi499(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(499); }
int32_t YUB_MSABI pi500(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(500); }
int32_t YUB_MSABI pi501(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(501); }
int32_t YUB_MSABI pi502(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(502); }
int32_t YUB_MSABI pi503(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(503); }
int32_t YUB_MSABI pi504(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(504); }
int32_t YUB_MSABI pi505(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(505); }
int32_t YUB_MSABI pi506(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(506); }
int32_t YUB_MSABI pi507(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(507); }
float YUB_MSABI pf508(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(508); }
float YUB_MSABI pf509(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(509); }
int32_t YUB_MSABI pi510(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(510); }
int32_t YUB_MSABI pi511(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(511); }
int32_t YUB_MSABI pi512(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(512); }
int32_t YUB_MSABI pi513(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(513); }
int32_t YUB_MSABI pi514(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(514); }
int32_t YUB_MSABI pi515(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(515); }
int32_t YUB_MSABI pi516(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(516); }
int32_t YUB_MSABI pi517(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(517); }
int32_t YUB_MSABI pi518(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(518); }
int32_t YUB_MSABI pi519(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(519); }
int32_t YUB_MSABI pi520(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(520); }
int32_t YUB_MSABI pi521(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(521); }
int32_t YUB_MSABI pi522(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(522); }
int32_t YUB_MSABI pi523(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(523); }
int32_t YUB_MSABI pi524(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(524); }
int32_t YUB_MSABI pi525(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(525); }
int32_t YUB_MSABI pi526(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(526); }
int32_t YUB_MSABI pi527(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(527); }
int32_t YUB_MSABI pi528(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(528); }
int32_t YUB_MSABI pi529(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(529); }
int32_t YUB_MSABI pi530(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(530); }
int32_t YUB_MSABI pi531(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(531); }
int32_t YUB_MSABI pi532(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(532); }
int32_t YUB_MSABI pi533(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(533); }
int32_t YUB_MSABI pi534(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(534); }
int32_t YUB_MSABI pi535(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(535); }
int32_t YUB_MSABI pi536(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(536); }
int32_t YUB_MSABI pi537(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(537); }
int32_t YUB_MSABI pi538(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(538); }
int32_t YUB_MSABI pi539(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(539); }
int32_t YUB_MSABI pi540(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(540); }
int32_t YUB_MSABI pi541(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(541); }
int32_t YUB_MSABI pi542(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(542); }
int32_t YUB_MSABI pi543(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(543); }
float YUB_MSABI pf544(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(544); }
int32_t YUB_MSABI pi545(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(545); }
int32_t YUB_MSABI pi546(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(546); }
int32_t YUB_MSABI pi547(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(547); }
int32_t YUB_MSABI pi548(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(548); }
int32_t YUB_MSABI pi549(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(549); }
float YUB_MSABI pf550(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(550); }
int32_t YUB_MSABI pi551(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(551); }
int32_t YUB_MSABI pi552(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(552); }
int32_t YUB_MSABI pi553(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(553); }
int32_t YUB_MSABI pi554(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(554); }
int32_t YUB_MSABI pi555(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(555); }
int32_t YUB_MSABI pi556(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(556); }
int32_t YUB_MSABI pi557(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(557); }
int32_t YUB_MSABI pi558(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(558); }
int32_t YUB_MSABI pi559(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(559); }
int32_t YUB_MSABI pi560(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(560); }
int32_t YUB_MSABI pi561(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(561); }
int32_t YUB_MSABI pi562(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(562); }
int32_t YUB_MSABI pi563(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(563); }
int32_t YUB_MSABI pi564(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(564); }
int32_t YUB_MSABI pc565(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(565); }
int32_t YUB_MSABI pc566(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(566); }
int32_t YUB_MSABI pc567(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(567); }
int32_t YUB_MSABI pc568(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(568); }
int32_t YUB_MSABI pc569(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(569); }
int32_t YUB_MSABI pc570(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(570); }
int32_t YUB_MSABI pc571(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(571); }
int32_t YUB_MSABI pc572(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(572); }
int32_t YUB_MSABI pc573(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(573); }
int32_t YUB_MSABI pc574(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(574); }
int32_t YUB_MSABI pc575(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(575); }
int32_t YUB_MSABI pc576(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(576); }
int32_t YUB_MSABI pc577(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(577); }
int32_t YUB_MSABI pc578(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(578); }
int32_t YUB_MSABI pc579(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(579); }
int32_t YUB_MSABI pc580(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(580); }
int32_t YUB_MSABI pc581(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(581); }
int32_t YUB_MSABI pc582(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(582); }
int32_t YUB_MSABI pc583(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(583); }
int32_t YUB_MSABI pc584(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(584); }
int32_t YUB_MSABI pc585(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(585); }
int32_t YUB_MSABI pc586(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(586); }
int32_t YUB_MSABI pc587(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(587); }
int32_t YUB_MSABI pc588(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(588); }
int32_t YUB_MSABI pc589(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(589); }
int32_t YUB_MSABI pc590(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(590); }
int32_t YUB_MSABI pc591(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(591); }
int32_t YUB_MSABI pc592(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(592); }
int32_t YUB_MSABI pc593(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(593); }
int32_t YUB_MSABI pc594(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(594); }
int32_t YUB_MSABI pc595(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(595); }
int32_t YUB_MSABI pc596(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(596); }
int32_t YUB_MSABI pi597(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(597); }
int32_t YUB_MSABI pi598(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(598); }
int32_t YUB_MSABI pi599(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(599); }
int32_t YUB_MSABI pi600(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(600); }
int32_t YUB_MSABI pi601(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(601); }
int32_t YUB_MSABI pi602(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(602); }
int32_t YUB_MSABI pi603(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(603); }
float YUB_MSABI pf604(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(604); }
int32_t YUB_MSABI pi605(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(605); }
int32_t YUB_MSABI pi606(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(606); }
int32_t YUB_MSABI pi607(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(607); }
int32_t YUB_MSABI pi608(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(608); }
int32_t YUB_MSABI pi609(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(609); }
int32_t YUB_MSABI pi610(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(610); }
int32_t YUB_MSABI pi611(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(611); }
int32_t YUB_MSABI pi612(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(612); }
int32_t YUB_MSABI pi613(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(613); }
int32_t YUB_MSABI pi614(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(614); }
int32_t YUB_MSABI pi615(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(615); }
int32_t YUB_MSABI pi616(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(616); }
int32_t YUB_MSABI pi617(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(617); }
int32_t YUB_MSABI pi618(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(618); }
int32_t YUB_MSABI pi619(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(619); }
int32_t YUB_MSABI pi620(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(620); }
int32_t YUB_MSABI pi621(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(621); }
int32_t YUB_MSABI pi622(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(622); }
int32_t YUB_MSABI pi623(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(623); }
int32_t YUB_MSABI pi624(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(624); }
int32_t YUB_MSABI pi625(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(625); }
int32_t YUB_MSABI pi626(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(626); }
int32_t YUB_MSABI pi627(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(627); }
int32_t YUB_MSABI pi628(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(628); }
int32_t YUB_MSABI pi629(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(629); }
int32_t YUB_MSABI pi630(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(630); }
int32_t YUB_MSABI pi631(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(631); }
float YUB_MSABI pf632(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(632); }
int32_t YUB_MSABI pi633(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(633); }
int32_t YUB_MSABI pi634(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(634); }
int32_t YUB_MSABI pi635(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(635); }
int32_t YUB_MSABI pi636(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(636); }
int32_t YUB_MSABI pi637(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(637); }
int32_t YUB_MSABI pi638(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(638); }
int32_t YUB_MSABI pi639(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(639); }
int32_t YUB_MSABI pi640(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(640); }
int32_t YUB_MSABI pi641(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(641); }
int32_t YUB_MSABI pi642(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(642); }
int32_t YUB_MSABI pi643(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(643); }
int32_t YUB_MSABI pi644(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(644); }
int32_t YUB_MSABI pi645(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(645); }
int32_t YUB_MSABI pi646(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(646); }
int32_t YUB_MSABI pi647(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(647); }
int32_t YUB_MSABI pi648(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(648); }
int32_t YUB_MSABI pc649(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(649); }
int32_t YUB_MSABI pi650(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(650); }
int32_t YUB_MSABI pi651(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(651); }
int32_t YUB_MSABI pi652(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(652); }
float YUB_MSABI pf653(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(653); }
float YUB_MSABI pf654(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(654); }
float YUB_MSABI pf655(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(655); }
float YUB_MSABI pf656(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(656); }
int32_t YUB_MSABI pi657(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(657); }
int32_t YUB_MSABI pi658(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(658); }
int32_t YUB_MSABI pi659(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(659); }
int32_t YUB_MSABI pi660(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(660); }
int32_t YUB_MSABI pi661(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(661); }
int32_t YUB_MSABI pi662(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(662); }
int32_t YUB_MSABI pi663(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(663); }
int32_t YUB_MSABI pi664(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(664); }
int32_t YUB_MSABI pi665(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(665); }
int32_t YUB_MSABI pi666(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(666); }
int32_t YUB_MSABI pi667(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(667); }
int32_t YUB_MSABI pi668(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(668); }
int32_t YUB_MSABI pi669(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(669); }
int32_t YUB_MSABI pi670(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(670); }
int32_t YUB_MSABI pi671(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(671); }
int32_t YUB_MSABI pi672(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(672); }
int32_t YUB_MSABI pi673(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(673); }
int32_t YUB_MSABI pi674(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(674); }
int32_t YUB_MSABI pi675(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(675); }
int32_t YUB_MSABI pi676(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(676); }
int32_t YUB_MSABI pi677(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(677); }
int32_t YUB_MSABI pi678(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(678); }
int32_t YUB_MSABI pi679(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(679); }
int32_t YUB_MSABI pi680(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(680); }
int32_t YUB_MSABI pi681(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(681); }
int32_t YUB_MSABI pi682(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(682); }
int32_t YUB_MSABI pi683(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(683); }
int32_t YUB_MSABI pi684(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(684); }
int32_t YUB_MSABI pi685(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(685); }
int32_t YUB_MSABI pi686(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(686); }
int32_t YUB_MSABI pi687(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(687); }
int32_t YUB_MSABI pi688(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(688); }
int32_t YUB_MSABI pi689(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(689); }
int32_t YUB_MSABI pi690(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(690); }
int32_t YUB_MSABI pi691(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(691); }
int32_t YUB_MSABI pi692(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(692); }
int32_t YUB_MSABI pi693(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(693); }
int32_t YUB_MSABI pi694(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(694); }
int32_t YUB_MSABI pi695(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(695); }
int32_t YUB_MSABI pi696(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(696); }
int32_t YUB_MSABI pi697(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(697); }
int32_t YUB_MSABI pi698(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(698); }
int32_t YUB_MSABI pi699(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(699); }
int32_t YUB_MSABI pi700(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(700); }
int32_t YUB_MSABI pi701(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(701); }
int32_t YUB_MSABI pi702(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(702); }
int32_t YUB_MSABI pi703(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(703); }
int32_t YUB_MSABI pi704(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(704); }
int32_t YUB_MSABI pi705(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(705); }
int32_t YUB_MSABI pi706(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(706); }
int32_t YUB_MSABI pi707(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(707); }
int32_t YUB_MSABI pi708(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(708); }
int32_t YUB_MSABI pi709(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(709); }
int32_t YUB_MSABI pi710(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(710); }
int32_t YUB_MSABI pi711(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(711); }
int32_t YUB_MSABI pi712(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(712); }
int32_t YUB_MSABI pi713(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(713); }
int32_t YUB_MSABI pi714(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(714); }
int32_t YUB_MSABI pi715(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(715); }
int32_t YUB_MSABI pi716(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(716); }
int32_t YUB_MSABI pi717(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(717); }
int32_t YUB_MSABI pi718(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(718); }
int32_t YUB_MSABI pi719(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(719); }
int32_t YUB_MSABI pi720(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(720); }
int32_t YUB_MSABI pi721(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(721); }
float YUB_MSABI pf722(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(722); }
int32_t YUB_MSABI pi723(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(723); }
int32_t YUB_MSABI pi724(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(724); }
int32_t YUB_MSABI pi725(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(725); }
int32_t YUB_MSABI pi726(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(726); }
int32_t YUB_MSABI pi727(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(727); }
int32_t YUB_MSABI pi728(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(728); }
int32_t YUB_MSABI pi729(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(729); }
int32_t YUB_MSABI pi730(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(730); }
int32_t YUB_MSABI pi731(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(731); }
int32_t YUB_MSABI pi732(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(732); }
int32_t YUB_MSABI pi733(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(733); }
int32_t YUB_MSABI pi734(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(734); }
int32_t YUB_MSABI pi735(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(735); }
int32_t YUB_MSABI pi736(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(736); }
int32_t YUB_MSABI pi737(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(737); }
int32_t YUB_MSABI pi738(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(738); }
int32_t YUB_MSABI pi739(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(739); }
int32_t YUB_MSABI pi740(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(740); }
int32_t YUB_MSABI pi741(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(741); }
int32_t YUB_MSABI pi742(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(742); }
int32_t YUB_MSABI pi743(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(743); }
int32_t YUB_MSABI pi744(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(744); }
int32_t YUB_MSABI pi745(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(745); }
int32_t YUB_MSABI pi746(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(746); }
int32_t YUB_MSABI pi747(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(747); }
int32_t YUB_MSABI pi748(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(748); }
int32_t YUB_MSABI pi749(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(749); }
int32_t YUB_MSABI pi750(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(750); }
int32_t YUB_MSABI pi751(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(751); }
int32_t YUB_MSABI pi752(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(752); }
int32_t YUB_MSABI pi753(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(753); }
int32_t YUB_MSABI pi754(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(754); }
int32_t YUB_MSABI pi755(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(755); }
int32_t YUB_MSABI pi756(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(756); }
int32_t YUB_MSABI pi757(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(757); }
int32_t YUB_MSABI pi758(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(758); }
int32_t YUB_MSABI pi759(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(759); }
int32_t YUB_MSABI pi760(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(760); }
int32_t YUB_MSABI pi761(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(761); }
int32_t YUB_MSABI pi762(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(762); }
int32_t YUB_MSABI pi763(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(763); }
int32_t YUB_MSABI pi764(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(764); }
int32_t YUB_MSABI pi765(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(765); }
int32_t YUB_MSABI pi766(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(766); }
int32_t YUB_MSABI pi767(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(767); }
int32_t YUB_MSABI pi768(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(768); }
int32_t YUB_MSABI pi769(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(769); }
int32_t YUB_MSABI pi770(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(770); }
float YUB_MSABI pf771(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(771); }
int32_t YUB_MSABI pi772(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(772); }
int32_t YUB_MSABI pi773(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(773); }
int32_t YUB_MSABI pi774(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(774); }
int32_t YUB_MSABI pi775(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(775); }
int32_t YUB_MSABI pi776(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(776); }
int32_t YUB_MSABI pi777(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(777); }
int32_t YUB_MSABI pi778(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(778); }
int32_t YUB_MSABI pi779(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(779); }
int32_t YUB_MSABI pi780(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(780); }
int32_t YUB_MSABI pi781(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(781); }
int32_t YUB_MSABI pi782(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(782); }
int32_t YUB_MSABI pi783(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(783); }
int32_t YUB_MSABI pi784(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(784); }
int32_t YUB_MSABI pi785(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(785); }
int32_t YUB_MSABI pi786(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(786); }
int32_t YUB_MSABI pi787(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(787); }
int32_t YUB_MSABI pi788(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(788); }
int32_t YUB_MSABI pi789(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(789); }
int32_t YUB_MSABI pi790(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(790); }
int32_t YUB_MSABI pi791(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(791); }
int32_t YUB_MSABI pi792(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(792); }
int32_t YUB_MSABI pi793(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(793); }
int32_t YUB_MSABI pi794(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(794); }
int32_t YUB_MSABI pi795(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(795); }
int32_t YUB_MSABI pi796(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(796); }
int32_t YUB_MSABI pi797(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(797); }
int32_t YUB_MSABI pi798(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(798); }
float YUB_MSABI pf799(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(799); }
float YUB_MSABI pf800(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(800); }
float YUB_MSABI pf801(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(801); }
float YUB_MSABI pf802(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(802); }
float YUB_MSABI pf803(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(803); }
float YUB_MSABI pf804(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(804); }
int32_t YUB_MSABI pi805(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(805); }
int32_t YUB_MSABI pi806(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(806); }
int32_t YUB_MSABI pi807(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(807); }
int32_t YUB_MSABI pi808(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(808); }
int32_t YUB_MSABI pi809(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(809); }
int32_t YUB_MSABI pi810(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(810); }
int32_t YUB_MSABI pi811(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(811); }
int32_t YUB_MSABI pi812(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(812); }
int32_t YUB_MSABI pi813(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(813); }
int32_t YUB_MSABI pi814(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(814); }
int32_t YUB_MSABI pi815(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(815); }
int32_t YUB_MSABI pi816(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(816); }
int32_t YUB_MSABI pi817(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(817); }
int32_t YUB_MSABI pi818(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(818); }
int32_t YUB_MSABI pi819(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(819); }
int32_t YUB_MSABI pi820(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(820); }
int32_t YUB_MSABI pi821(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(821); }
int32_t YUB_MSABI pi822(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(822); }
int32_t YUB_MSABI pi823(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(823); }
int32_t YUB_MSABI pi824(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(824); }
int32_t YUB_MSABI pi825(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(825); }
int32_t YUB_MSABI pi826(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(826); }
int32_t YUB_MSABI pi827(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(827); }
int32_t YUB_MSABI pi828(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(828); }
int32_t YUB_MSABI pi829(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(829); }
int32_t YUB_MSABI pi830(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(830); }
int32_t YUB_MSABI pi831(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(831); }
int32_t YUB_MSABI pi832(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(832); }
float YUB_MSABI pf833(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(833); }
float YUB_MSABI pf834(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(834); }
int32_t YUB_MSABI pi835(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(835); }
int32_t YUB_MSABI pi836(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(836); }
int32_t YUB_MSABI pi837(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(837); }
int32_t YUB_MSABI pi838(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(838); }
int32_t YUB_MSABI pi839(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(839); }
int32_t YUB_MSABI pi840(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(840); }
int32_t YUB_MSABI pi841(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(841); }
int32_t YUB_MSABI pi842(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(842); }
int32_t YUB_MSABI pi843(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(843); }
int32_t YUB_MSABI pi844(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(844); }
int32_t YUB_MSABI pi845(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(845); }
int32_t YUB_MSABI pi846(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(846); }
int32_t YUB_MSABI pi847(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(847); }
int32_t YUB_MSABI pi848(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(848); }
int32_t YUB_MSABI pi849(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(849); }
int32_t YUB_MSABI pi850(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(850); }
int32_t YUB_MSABI pi851(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(851); }
int32_t YUB_MSABI pi852(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(852); }
int32_t YUB_MSABI pi853(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(853); }
int32_t YUB_MSABI pi854(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(854); }
int32_t YUB_MSABI pi855(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(855); }
int32_t YUB_MSABI pi856(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(856); }
int32_t YUB_MSABI pi857(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(857); }
int32_t YUB_MSABI pi858(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(858); }
int32_t YUB_MSABI pi859(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(859); }
int32_t YUB_MSABI pi860(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(860); }
int32_t YUB_MSABI pi861(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(861); }
int32_t YUB_MSABI pi862(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(862); }
int32_t YUB_MSABI pi863(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(863); }
int32_t YUB_MSABI pi864(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(864); }
int32_t YUB_MSABI pi865(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(865); }
float YUB_MSABI pf866(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(866); }
float YUB_MSABI pf867(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(867); }
float YUB_MSABI pf868(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(868); }
float YUB_MSABI pf869(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(869); }
float YUB_MSABI pf870(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(870); }
float YUB_MSABI pf871(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(871); }
float YUB_MSABI pf872(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(872); }
int32_t YUB_MSABI pi873(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(873); }
float YUB_MSABI pf874(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(874); }
float YUB_MSABI pf875(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(875); }
float YUB_MSABI pf876(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(876); }
float YUB_MSABI pf877(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(877); }
float YUB_MSABI pf878(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(878); }
float YUB_MSABI pf879(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(879); }
float YUB_MSABI pf880(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(880); }
float YUB_MSABI pf881(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(881); }
int32_t YUB_MSABI pi882(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(882); }
int32_t YUB_MSABI pi883(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(883); }
int32_t YUB_MSABI pi884(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(884); }
int32_t YUB_MSABI pi885(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(885); }
int32_t YUB_MSABI pi886(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(886); }
int32_t YUB_MSABI pi887(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(887); }
int32_t YUB_MSABI pi888(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(888); }
int32_t YUB_MSABI pi889(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(889); }
int32_t YUB_MSABI pi890(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(890); }
int32_t YUB_MSABI pi891(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(891); }
int32_t YUB_MSABI pi892(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(892); }
int32_t YUB_MSABI pi893(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(893); }
int32_t YUB_MSABI pi894(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(894); }
int32_t YUB_MSABI pi895(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(895); }
int32_t YUB_MSABI pi896(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(896); }
int32_t YUB_MSABI pi897(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(897); }
int32_t YUB_MSABI pi898(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(898); }
int32_t YUB_MSABI pi899(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(899); }
int32_t YUB_MSABI pi900(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(900); }
int32_t YUB_MSABI pi901(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(901); }
int32_t YUB_MSABI pi902(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(902); }
int32_t YUB_MSABI pi903(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(903); }
int32_t YUB_MSABI pi904(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(904); }
int32_t YUB_MSABI pi905(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(905); }
int32_t YUB_MSABI pi906(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(906); }
int32_t YUB_MSABI pi907(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(907); }
int32_t YUB_MSABI pi908(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(908); }
int32_t YUB_MSABI pi909(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(909); }
int32_t YUB_MSABI pi910(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(910); }
int32_t YUB_MSABI pi911(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(911); }
int32_t YUB_MSABI pi912(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(912); }
int32_t YUB_MSABI pi913(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(913); }
int32_t YUB_MSABI pi914(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(914); }
int32_t YUB_MSABI pi915(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(915); }
int32_t YUB_MSABI pi916(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(916); }
int32_t YUB_MSABI pi917(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(917); }
int32_t YUB_MSABI pi918(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(918); }
int32_t YUB_MSABI pi919(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(919); }
int32_t YUB_MSABI pi920(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(920); }
int32_t YUB_MSABI pi921(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(921); }
float YUB_MSABI pf922(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(922); }
int32_t YUB_MSABI pi923(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(923); }
int32_t YUB_MSABI pi924(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(924); }
int32_t YUB_MSABI pi925(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(925); }
int32_t YUB_MSABI pi926(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(926); }
int32_t YUB_MSABI pi927(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(927); }
int32_t YUB_MSABI pi928(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(928); }
int32_t YUB_MSABI pi929(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(929); }
int32_t YUB_MSABI pi930(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(930); }
int32_t YUB_MSABI pi931(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(931); }
int32_t YUB_MSABI pi932(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(932); }
int32_t YUB_MSABI pi933(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(933); }
int32_t YUB_MSABI pi934(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(934); }
int32_t YUB_MSABI pi935(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(935); }
int32_t YUB_MSABI pi936(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(936); }
int32_t YUB_MSABI pi937(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(937); }
int32_t YUB_MSABI pi938(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(938); }
int32_t YUB_MSABI pi939(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(939); }
int32_t YUB_MSABI pi940(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(940); }
int32_t YUB_MSABI pi941(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(941); }
int32_t YUB_MSABI pi942(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(942); }
int32_t YUB_MSABI pi943(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(943); }
int32_t YUB_MSABI pi944(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(944); }
int32_t YUB_MSABI pi945(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(945); }
int32_t YUB_MSABI pi946(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(946); }
int32_t YUB_MSABI pi947(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(947); }
int32_t YUB_MSABI pi948(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(948); }
int32_t YUB_MSABI pi949(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(949); }
int32_t YUB_MSABI pi950(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(950); }
int32_t YUB_MSABI pi951(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(951); }
int32_t YUB_MSABI pi952(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(952); }
int32_t YUB_MSABI pi953(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(953); }
int32_t YUB_MSABI pi954(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(954); }
int32_t YUB_MSABI pi955(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(955); }
int32_t YUB_MSABI pi956(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(956); }
int32_t YUB_MSABI pi957(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(957); }
int32_t YUB_MSABI pi958(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(958); }
int32_t YUB_MSABI pi959(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(959); }
int32_t YUB_MSABI pi960(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(960); }
int32_t YUB_MSABI pi961(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(961); }
int32_t YUB_MSABI pi962(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(962); }
int32_t YUB_MSABI pi963(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(963); }
int32_t YUB_MSABI pi964(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(964); }
int32_t YUB_MSABI pi965(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(965); }
int32_t YUB_MSABI pi966(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(966); }
int32_t YUB_MSABI pi967(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(967); }
int32_t YUB_MSABI pi968(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(968); }
int32_t YUB_MSABI pi969(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(969); }
int32_t YUB_MSABI pi970(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(970); }
int32_t YUB_MSABI pi971(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(971); }
int32_t YUB_MSABI pi972(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(972); }
int32_t YUB_MSABI pi973(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(973); }
int32_t YUB_MSABI pi974(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(974); }
int32_t YUB_MSABI pi975(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(975); }
int32_t YUB_MSABI pi976(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(976); }
int32_t YUB_MSABI pi977(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(977); }
int32_t YUB_MSABI pi978(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(978); }
int32_t YUB_MSABI pi979(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(979); }
int32_t YUB_MSABI pi980(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(980); }
int32_t YUB_MSABI pi981(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(981); }
int32_t YUB_MSABI pi982(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(982); }
int32_t YUB_MSABI pi983(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(983); }
int32_t YUB_MSABI pi984(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(984); }
int32_t YUB_MSABI pi985(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(985); }
int32_t YUB_MSABI pi986(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(986); }
int32_t YUB_MSABI pi987(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(987); }
int32_t YUB_MSABI pi988(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(988); }
int32_t YUB_MSABI pi989(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(989); }
int32_t YUB_MSABI pi990(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(990); }
int32_t YUB_MSABI pi991(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(991); }
int32_t YUB_MSABI pi992(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(992); }
int32_t YUB_MSABI pi993(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(993); }
int32_t YUB_MSABI pi994(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(994); }
int32_t YUB_MSABI pi995(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(995); }
int32_t YUB_MSABI pi996(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(996); }
int32_t YUB_MSABI pi997(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(997); }
int32_t YUB_MSABI pi998(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(998); }
int32_t YUB_MSABI pi999(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(999); }
int32_t YUB_MSABI pi1000(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1000); }
int32_t YUB_MSABI pi1001(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1001); }
int32_t YUB_MSABI pi1002(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1002); }
int32_t YUB_MSABI pi1003(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1003); }
int32_t YUB_MSABI pi1004(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1004); }
int32_t YUB_MSABI pi1005(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1005); }
int32_t YUB_MSABI pi1006(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1006); }
int32_t YUB_MSABI pi1007(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1007); }
int32_t YUB_MSABI pi1008(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1008); }
int32_t YUB_MSABI pi1009(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1009); }
int32_t YUB_MSABI pi1010(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1010); }
int32_t YUB_MSABI pi1011(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1011); }
int32_t YUB_MSABI pi1012(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1012); }
int32_t YUB_MSABI pi1013(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1013); }
int32_t YUB_MSABI pi1014(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1014); }
int32_t YUB_MSABI pi1015(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1015); }
int32_t YUB_MSABI pi1016(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1016); }
int32_t YUB_MSABI pi1017(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1017); }
int32_t YUB_MSABI pi1018(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1018); }
int32_t YUB_MSABI pi1019(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1019); }
int32_t YUB_MSABI pi1020(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1020); }
int32_t YUB_MSABI pi1021(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1021); }
int32_t YUB_MSABI pi1022(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1022); }
int32_t YUB_MSABI pi1023(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1023); }
int32_t YUB_MSABI pi1024(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1024); }
int32_t YUB_MSABI pi1025(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1025); }
int32_t YUB_MSABI pi1026(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1026); }
int32_t YUB_MSABI pi1027(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1027); }
int32_t YUB_MSABI pi1028(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1028); }
int32_t YUB_MSABI pi1029(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1029); }
int32_t YUB_MSABI pi1030(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1030); }
int32_t YUB_MSABI pi1031(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1031); }
int32_t YUB_MSABI pi1032(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1032); }
int32_t YUB_MSABI pi1033(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1033); }
int32_t YUB_MSABI pi1034(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1034); }
int32_t YUB_MSABI pi1035(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1035); }
int32_t YUB_MSABI pi1036(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1036); }
int32_t YUB_MSABI pi1037(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1037); }
int32_t YUB_MSABI pi1038(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1038); }
int32_t YUB_MSABI pi1039(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1039); }
int32_t YUB_MSABI pi1040(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1040); }
int32_t YUB_MSABI pi1041(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1041); }
int32_t YUB_MSABI pi1042(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1042); }
float YUB_MSABI pf1043(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1043); }
int32_t YUB_MSABI pi1044(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1044); }
int32_t YUB_MSABI pi1045(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1045); }
int32_t YUB_MSABI pi1046(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1046); }
int32_t YUB_MSABI pi1047(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1047); }
int32_t YUB_MSABI pi1048(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1048); }
int32_t YUB_MSABI pi1049(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1049); }
int32_t YUB_MSABI pi1050(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1050); }
int32_t YUB_MSABI pi1051(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1051); }
int32_t YUB_MSABI pi1052(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1052); }
int32_t YUB_MSABI pi1053(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1053); }
int32_t YUB_MSABI pi1054(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1054); }
int32_t YUB_MSABI pi1055(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1055); }
float YUB_MSABI pf1056(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1056); }
int32_t YUB_MSABI pi1057(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1057); }
int32_t YUB_MSABI pi1058(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1058); }
int32_t YUB_MSABI pi1059(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1059); }
int32_t YUB_MSABI pi1060(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1060); }
int32_t YUB_MSABI pi1061(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1061); }
int32_t YUB_MSABI pi1062(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1062); }
int32_t YUB_MSABI pi1063(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1063); }
int32_t YUB_MSABI pi1064(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1064); }
int32_t YUB_MSABI pi1065(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1065); }
int32_t YUB_MSABI pi1066(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1066); }
int32_t YUB_MSABI pi1067(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1067); }
int32_t YUB_MSABI pi1068(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1068); }
int32_t YUB_MSABI pi1069(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1069); }
int32_t YUB_MSABI pi1070(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1070); }
int32_t YUB_MSABI pi1071(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1071); }
int32_t YUB_MSABI pi1072(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1072); }
int32_t YUB_MSABI pi1073(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1073); }
int32_t YUB_MSABI pi1074(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1074); }
int32_t YUB_MSABI pi1075(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1075); }
int32_t YUB_MSABI pi1076(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1076); }
int32_t YUB_MSABI pi1077(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1077); }
int32_t YUB_MSABI pi1078(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1078); }
int32_t YUB_MSABI pi1079(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1079); }
int32_t YUB_MSABI pi1080(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1080); }
int32_t YUB_MSABI pi1081(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1081); }
int32_t YUB_MSABI pi1082(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1082); }
int32_t YUB_MSABI pi1083(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1083); }
int32_t YUB_MSABI pi1084(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1084); }
int32_t YUB_MSABI pi1085(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1085); }
int32_t YUB_MSABI pi1086(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1086); }
int32_t YUB_MSABI pi1087(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1087); }
int32_t YUB_MSABI pi1088(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1088); }
int32_t YUB_MSABI pi1089(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1089); }
int32_t YUB_MSABI pi1090(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1090); }
int32_t YUB_MSABI pi1091(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1091); }
int32_t YUB_MSABI pi1092(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1092); }
int32_t YUB_MSABI pi1093(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1093); }
int32_t YUB_MSABI pi1094(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1094); }
int32_t YUB_MSABI pi1095(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1095); }
int32_t YUB_MSABI pi1096(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1096); }
int32_t YUB_MSABI pi1097(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1097); }
int32_t YUB_MSABI pi1098(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1098); }
int32_t YUB_MSABI pi1099(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1099); }
int32_t YUB_MSABI pi1100(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1100); }
float YUB_MSABI pf1101(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1101); }
float YUB_MSABI pf1102(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1102); }
int32_t YUB_MSABI pi1103(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1103); }
int32_t YUB_MSABI pi1104(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1104); }
int32_t YUB_MSABI pi1105(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1105); }
int32_t YUB_MSABI pi1106(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1106); }
int32_t YUB_MSABI pi1107(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1107); }
int32_t YUB_MSABI pi1108(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1108); }
int32_t YUB_MSABI pi1109(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1109); }
int32_t YUB_MSABI pi1110(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1110); }
int32_t YUB_MSABI pi1111(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1111); }
int32_t YUB_MSABI pi1112(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1112); }
int32_t YUB_MSABI pi1113(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1113); }
int32_t YUB_MSABI pi1114(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1114); }
int32_t YUB_MSABI pi1115(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1115); }
int32_t YUB_MSABI pi1116(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1116); }
int32_t YUB_MSABI pi1117(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1117); }
int32_t YUB_MSABI pi1118(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1118); }
int32_t YUB_MSABI pi1119(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1119); }
int32_t YUB_MSABI pi1120(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1120); }
int32_t YUB_MSABI pi1121(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1121); }
int32_t YUB_MSABI pi1122(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1122); }
int32_t YUB_MSABI pi1123(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1123); }
int32_t YUB_MSABI pi1124(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1124); }
int32_t YUB_MSABI pi1125(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1125); }
int32_t YUB_MSABI pi1126(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1126); }
int32_t YUB_MSABI pi1127(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1127); }
int32_t YUB_MSABI pi1128(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1128); }
int32_t YUB_MSABI pi1129(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1129); }
float YUB_MSABI pf1130(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1130); }
float YUB_MSABI pf1131(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1131); }
int32_t YUB_MSABI pi1132(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1132); }
int32_t YUB_MSABI pi1133(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1133); }
int32_t YUB_MSABI pi1134(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1134); }
int32_t YUB_MSABI pi1135(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1135); }
int32_t YUB_MSABI pi1136(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1136); }
float YUB_MSABI pf1137(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1137); }
int32_t YUB_MSABI pi1138(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1138); }
int32_t YUB_MSABI pi1139(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1139); }
int32_t YUB_MSABI pi1140(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1140); }
int32_t YUB_MSABI pi1141(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1141); }
int32_t YUB_MSABI pi1142(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1142); }
int32_t YUB_MSABI pi1143(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1143); }
float YUB_MSABI pf1144(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1144); }
int32_t YUB_MSABI pi1145(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1145); }
int32_t YUB_MSABI pi1146(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1146); }
int32_t YUB_MSABI pi1147(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1147); }
int32_t YUB_MSABI pi1148(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1148); }
int32_t YUB_MSABI pi1149(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1149); }
int32_t YUB_MSABI pi1150(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1150); }
int32_t YUB_MSABI pi1151(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1151); }
int32_t YUB_MSABI pi1152(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1152); }
int32_t YUB_MSABI pi1153(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1153); }
int32_t YUB_MSABI pi1154(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1154); }
int32_t YUB_MSABI pi1155(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1155); }
int32_t YUB_MSABI pi1156(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1156); }
int32_t YUB_MSABI pi1157(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1157); }
int32_t YUB_MSABI pi1158(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1158); }
int32_t YUB_MSABI pi1159(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1159); }
int32_t YUB_MSABI pi1160(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1160); }
int32_t YUB_MSABI pi1161(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1161); }
int32_t YUB_MSABI pi1162(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1162); }
int32_t YUB_MSABI pi1163(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1163); }
int32_t YUB_MSABI pi1164(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1164); }
int32_t YUB_MSABI pi1165(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1165); }
int32_t YUB_MSABI pi1166(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1166); }
int32_t YUB_MSABI pi1167(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1167); }
int32_t YUB_MSABI pi1168(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1168); }
int32_t YUB_MSABI pi1169(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1169); }
int32_t YUB_MSABI pi1170(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1170); }
int32_t YUB_MSABI pi1171(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1171); }
int32_t YUB_MSABI pi1172(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1172); }
int32_t YUB_MSABI pi1173(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1173); }
int32_t YUB_MSABI pi1174(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1174); }
int32_t YUB_MSABI pi1175(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1175); }
int32_t YUB_MSABI pi1176(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1176); }
int32_t YUB_MSABI pi1177(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1177); }
int32_t YUB_MSABI pi1178(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1178); }
int32_t YUB_MSABI pi1179(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1179); }
int32_t YUB_MSABI pi1180(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1180); }
int32_t YUB_MSABI pi1181(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1181); }
int32_t YUB_MSABI pi1182(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1182); }
int32_t YUB_MSABI pi1183(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1183); }
int32_t YUB_MSABI pi1184(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1184); }
int32_t YUB_MSABI pi1185(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1185); }
int32_t YUB_MSABI pi1186(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1186); }
int32_t YUB_MSABI pi1187(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1187); }
int32_t YUB_MSABI pi1188(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1188); }
int32_t YUB_MSABI pi1189(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1189); }
int32_t YUB_MSABI pi1190(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1190); }
int32_t YUB_MSABI pi1191(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1191); }
int32_t YUB_MSABI pi1192(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1192); }
int32_t YUB_MSABI pi1193(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1193); }
int32_t YUB_MSABI pi1194(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1194); }
int32_t YUB_MSABI pi1195(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1195); }
int32_t YUB_MSABI pi1196(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1196); }
int32_t YUB_MSABI pi1197(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1197); }
int32_t YUB_MSABI pi1198(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1198); }
int32_t YUB_MSABI pi1199(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1199); }
int32_t YUB_MSABI pi1200(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1200); }
int32_t YUB_MSABI pi1201(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1201); }
int32_t YUB_MSABI pi1202(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1202); }
int32_t YUB_MSABI pi1203(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1203); }
int32_t YUB_MSABI pi1204(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1204); }
int32_t YUB_MSABI pi1205(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1205); }
int32_t YUB_MSABI pi1206(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1206); }
int32_t YUB_MSABI pi1207(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1207); }
int32_t YUB_MSABI pi1208(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1208); }
int32_t YUB_MSABI pi1209(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1209); }
int32_t YUB_MSABI pi1210(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1210); }
int32_t YUB_MSABI pi1211(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1211); }
int32_t YUB_MSABI pi1212(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1212); }
int32_t YUB_MSABI pi1213(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1213); }
int32_t YUB_MSABI pi1214(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1214); }
int32_t YUB_MSABI pi1215(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1215); }
int32_t YUB_MSABI pi1216(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1216); }
int32_t YUB_MSABI pi1217(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1217); }
int32_t YUB_MSABI pi1218(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1218); }
float YUB_MSABI pf1219(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1219); }
int32_t YUB_MSABI pi1220(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1220); }
int32_t YUB_MSABI pi1221(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1221); }
int32_t YUB_MSABI pi1222(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1222); }
int32_t YUB_MSABI pi1223(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1223); }
int32_t YUB_MSABI pi1224(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1224); }
int32_t YUB_MSABI pi1225(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1225); }
float YUB_MSABI pf1226(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1226); }
float YUB_MSABI pf1227(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1227); }
int32_t YUB_MSABI pi1228(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1228); }
int32_t YUB_MSABI pi1229(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1229); }
int32_t YUB_MSABI pi1230(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1230); }
int32_t YUB_MSABI pi1231(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1231); }
int32_t YUB_MSABI pi1232(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1232); }
int32_t YUB_MSABI pi1233(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1233); }
int32_t YUB_MSABI pi1234(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1234); }
int32_t YUB_MSABI pi1235(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1235); }
float YUB_MSABI pf1236(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1236); }
int32_t YUB_MSABI pi1237(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1237); }
int32_t YUB_MSABI pi1238(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1238); }
int32_t YUB_MSABI pi1239(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1239); }
int32_t YUB_MSABI pi1240(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1240); }
int32_t YUB_MSABI pi1241(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1241); }
int32_t YUB_MSABI pi1242(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1242); }
int32_t YUB_MSABI pi1243(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1243); }
int32_t YUB_MSABI pi1244(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1244); }
int32_t YUB_MSABI pi1245(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1245); }
int32_t YUB_MSABI pi1246(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1246); }
int32_t YUB_MSABI pi1247(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1247); }
int32_t YUB_MSABI pi1248(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1248); }
int32_t YUB_MSABI pi1249(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1249); }
int32_t YUB_MSABI pi1250(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1250); }
int32_t YUB_MSABI pi1251(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1251); }
int32_t YUB_MSABI pi1252(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1252); }
int32_t YUB_MSABI pi1253(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1253); }
int32_t YUB_MSABI pi1254(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1254); }
int32_t YUB_MSABI pi1255(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1255); }
int32_t YUB_MSABI pi1256(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1256); }
int32_t YUB_MSABI pi1257(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1257); }
int32_t YUB_MSABI pi1258(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1258); }
int32_t YUB_MSABI pi1259(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1259); }
int32_t YUB_MSABI pi1260(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1260); }
int32_t YUB_MSABI pi1261(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1261); }
float YUB_MSABI pf1262(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1262); }
float YUB_MSABI pf1263(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1263); }
int32_t YUB_MSABI pi1264(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1264); }
int32_t YUB_MSABI pi1265(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1265); }
int32_t YUB_MSABI pi1266(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1266); }
int32_t YUB_MSABI pi1267(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1267); }
int32_t YUB_MSABI pi1268(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1268); }
int32_t YUB_MSABI pi1269(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1269); }
int32_t YUB_MSABI pi1270(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1270); }
int32_t YUB_MSABI pi1271(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1271); }
int32_t YUB_MSABI pi1272(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1272); }
int32_t YUB_MSABI pi1273(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1273); }
int32_t YUB_MSABI pi1274(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1274); }
int32_t YUB_MSABI pi1275(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1275); }
int32_t YUB_MSABI pi1276(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1276); }
int32_t YUB_MSABI pi1277(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1277); }
int32_t YUB_MSABI pi1278(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1278); }
int32_t YUB_MSABI pi1279(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1279); }
int32_t YUB_MSABI pi1280(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1280); }
int32_t YUB_MSABI pi1281(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1281); }
int32_t YUB_MSABI pi1282(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1282); }
int32_t YUB_MSABI pi1283(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1283); }
int32_t YUB_MSABI pi1284(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1284); }
int32_t YUB_MSABI pi1285(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1285); }
int32_t YUB_MSABI pi1286(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1286); }
int32_t YUB_MSABI pi1287(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1287); }
int32_t YUB_MSABI pi1288(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1288); }
int32_t YUB_MSABI pi1289(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1289); }
int32_t YUB_MSABI pi1290(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1290); }
int32_t YUB_MSABI pi1291(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1291); }
int32_t YUB_MSABI pi1292(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1292); }
int32_t YUB_MSABI pi1293(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1293); }
int32_t YUB_MSABI pi1294(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1294); }
int32_t YUB_MSABI pi1295(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1295); }
int32_t YUB_MSABI pi1296(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1296); }
int32_t YUB_MSABI pi1297(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1297); }
int32_t YUB_MSABI pi1298(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1298); }
int32_t YUB_MSABI pi1299(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1299); }
int32_t YUB_MSABI pi1300(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1300); }
int32_t YUB_MSABI pi1301(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1301); }
int32_t YUB_MSABI pi1302(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1302); }
int32_t YUB_MSABI pi1303(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1303); }
float YUB_MSABI pf1304(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1304); }
float YUB_MSABI pf1305(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1305); }
float YUB_MSABI pf1306(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1306); }
int32_t YUB_MSABI pi1307(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1307); }
int32_t YUB_MSABI pi1308(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1308); }
int32_t YUB_MSABI pi1309(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1309); }
float YUB_MSABI pf1310(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1310); }
int32_t YUB_MSABI pi1311(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1311); }
int32_t YUB_MSABI pi1312(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1312); }
int32_t YUB_MSABI pi1313(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1313); }
int32_t YUB_MSABI pi1314(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1314); }
int32_t YUB_MSABI pi1315(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1315); }
int32_t YUB_MSABI pi1316(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1316); }
int32_t YUB_MSABI pi1317(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1317); }
int32_t YUB_MSABI pi1318(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1318); }
int32_t YUB_MSABI pi1319(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1319); }
int32_t YUB_MSABI pi1320(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1320); }
int32_t YUB_MSABI pi1321(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1321); }
int32_t YUB_MSABI pi1322(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1322); }
int32_t YUB_MSABI pi1323(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1323); }
int32_t YUB_MSABI pi1324(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1324); }
int32_t YUB_MSABI pi1325(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1325); }
int32_t YUB_MSABI pi1326(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1326); }
float YUB_MSABI pf1327(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1327); }
float YUB_MSABI pf1328(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1328); }
float YUB_MSABI pf1329(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1329); }
int32_t YUB_MSABI pi1330(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1330); }
float YUB_MSABI pf1331(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1331); }
int32_t YUB_MSABI pi1332(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1332); }
int32_t YUB_MSABI pi1333(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1333); }
int32_t YUB_MSABI pi1334(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1334); }
int32_t YUB_MSABI pi1335(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1335); }
int32_t YUB_MSABI pi1336(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1336); }
int32_t YUB_MSABI pi1337(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1337); }
int32_t YUB_MSABI pi1338(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1338); }
int32_t YUB_MSABI pi1339(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1339); }
int32_t YUB_MSABI pi1340(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1340); }
int32_t YUB_MSABI pi1341(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1341); }
int32_t YUB_MSABI pi1342(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1342); }
int32_t YUB_MSABI pi1343(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1343); }
int32_t YUB_MSABI pi1344(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1344); }
int32_t YUB_MSABI pi1345(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1345); }
int32_t YUB_MSABI pi1346(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1346); }
int32_t YUB_MSABI pi1347(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1347); }
int32_t YUB_MSABI pi1348(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1348); }
int32_t YUB_MSABI pi1349(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1349); }
int32_t YUB_MSABI pi1350(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1350); }
int32_t YUB_MSABI pi1351(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1351); }
int32_t YUB_MSABI pi1352(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1352); }
int32_t YUB_MSABI pi1353(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1353); }
int32_t YUB_MSABI pi1354(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1354); }
int32_t YUB_MSABI pi1355(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1355); }
int32_t YUB_MSABI pi1356(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1356); }
int32_t YUB_MSABI pi1357(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1357); }
int32_t YUB_MSABI pi1358(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1358); }
int32_t YUB_MSABI pi1359(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1359); }
int32_t YUB_MSABI pi1360(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1360); }
int32_t YUB_MSABI pi1361(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1361); }
int32_t YUB_MSABI pi1362(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1362); }
float YUB_MSABI pf1363(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1363); }
float YUB_MSABI pf1364(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1364); }
float YUB_MSABI pf1365(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1365); }
float YUB_MSABI pf1366(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1366); }
int32_t YUB_MSABI pi1367(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1367); }
int32_t YUB_MSABI pi1368(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1368); }
int32_t YUB_MSABI pi1369(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1369); }
int32_t YUB_MSABI pi1370(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1370); }
int32_t YUB_MSABI pi1371(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1371); }
int32_t YUB_MSABI pi1372(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1372); }
int32_t YUB_MSABI pi1373(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1373); }
int32_t YUB_MSABI pi1374(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1374); }
int32_t YUB_MSABI pi1375(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1375); }
int32_t YUB_MSABI pi1376(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1376); }
int32_t YUB_MSABI pi1377(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1377); }
int32_t YUB_MSABI pi1378(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1378); }
int32_t YUB_MSABI pi1379(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1379); }
int32_t YUB_MSABI pi1380(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1380); }
int32_t YUB_MSABI pi1381(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1381); }
int32_t YUB_MSABI pi1382(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1382); }
int32_t YUB_MSABI pi1383(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1383); }
int32_t YUB_MSABI pi1384(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1384); }
int32_t YUB_MSABI pi1385(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1385); }
int32_t YUB_MSABI pi1386(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1386); }
int32_t YUB_MSABI pi1387(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1387); }
int32_t YUB_MSABI pi1388(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1388); }
int32_t YUB_MSABI pi1389(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1389); }
int32_t YUB_MSABI pi1390(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1390); }
int32_t YUB_MSABI pi1391(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1391); }
int32_t YUB_MSABI pi1392(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1392); }
int32_t YUB_MSABI pi1393(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1393); }
int32_t YUB_MSABI pi1394(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1394); }
int32_t YUB_MSABI pi1395(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1395); }
int32_t YUB_MSABI pi1396(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1396); }
int32_t YUB_MSABI pi1397(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1397); }
int32_t YUB_MSABI pi1398(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1398); }
int32_t YUB_MSABI pi1399(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1399); }
int32_t YUB_MSABI pi1400(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1400); }
int32_t YUB_MSABI pi1401(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1401); }
int32_t YUB_MSABI pi1402(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1402); }
int32_t YUB_MSABI pi1403(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1403); }
int32_t YUB_MSABI pi1404(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1404); }
int32_t YUB_MSABI pi1405(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1405); }
int32_t YUB_MSABI pi1406(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1406); }
int32_t YUB_MSABI pi1407(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1407); }
int32_t YUB_MSABI pi1408(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1408); }
int32_t YUB_MSABI pi1409(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1409); }
int32_t YUB_MSABI pi1410(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1410); }
int32_t YUB_MSABI pi1411(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1411); }
int32_t YUB_MSABI pi1412(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1412); }
int32_t YUB_MSABI pi1413(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1413); }
int32_t YUB_MSABI pi1414(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1414); }
int32_t YUB_MSABI pi1415(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1415); }
int32_t YUB_MSABI pi1416(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1416); }
int32_t YUB_MSABI pi1417(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1417); }
int32_t YUB_MSABI pi1418(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1418); }
int32_t YUB_MSABI pi1419(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1419); }
int32_t YUB_MSABI pi1420(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1420); }
int32_t YUB_MSABI pi1421(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1421); }
int32_t YUB_MSABI pi1422(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1422); }
int32_t YUB_MSABI pi1423(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1423); }
int32_t YUB_MSABI pi1424(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1424); }
int32_t YUB_MSABI pi1425(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1425); }
int32_t YUB_MSABI pi1426(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1426); }
int32_t YUB_MSABI pi1427(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1427); }
int32_t YUB_MSABI pi1428(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1428); }
int32_t YUB_MSABI pi1429(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1429); }
int32_t YUB_MSABI pi1430(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1430); }
int32_t YUB_MSABI pi1431(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1431); }
int32_t YUB_MSABI pi1432(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1432); }
float YUB_MSABI pf1433(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1433); }
int32_t YUB_MSABI pi1434(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1434); }
int32_t YUB_MSABI pi1435(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1435); }
int32_t YUB_MSABI pi1436(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1436); }
int32_t YUB_MSABI pi1437(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1437); }
int32_t YUB_MSABI pi1438(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1438); }
int32_t YUB_MSABI pi1439(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1439); }
int32_t YUB_MSABI pi1440(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1440); }
int32_t YUB_MSABI pi1441(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1441); }
int32_t YUB_MSABI pi1442(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1442); }
int32_t YUB_MSABI pi1443(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1443); }
int32_t YUB_MSABI pi1444(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1444); }
int32_t YUB_MSABI pi1445(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1445); }
int32_t YUB_MSABI pi1446(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1446); }
int32_t YUB_MSABI pi1447(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1447); }
int32_t YUB_MSABI pi1448(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1448); }
int32_t YUB_MSABI pi1449(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1449); }
int32_t YUB_MSABI pi1450(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1450); }
int32_t YUB_MSABI pi1451(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1451); }
int32_t YUB_MSABI pi1452(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1452); }
int32_t YUB_MSABI pi1453(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1453); }
int32_t YUB_MSABI pi1454(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1454); }
int32_t YUB_MSABI pi1455(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1455); }
int32_t YUB_MSABI pi1456(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1456); }
int32_t YUB_MSABI pi1457(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1457); }
int32_t YUB_MSABI pi1458(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1458); }
int32_t YUB_MSABI pi1459(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1459); }
int32_t YUB_MSABI pi1460(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1460); }
int32_t YUB_MSABI pi1461(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1461); }
int32_t YUB_MSABI pi1462(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1462); }
int32_t YUB_MSABI pi1463(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1463); }
int32_t YUB_MSABI pi1464(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1464); }
int32_t YUB_MSABI pi1465(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1465); }
int32_t YUB_MSABI pi1466(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1466); }
int32_t YUB_MSABI pi1467(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1467); }
int32_t YUB_MSABI pi1468(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1468); }
int32_t YUB_MSABI pi1469(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1469); }
int32_t YUB_MSABI pi1470(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1470); }
int32_t YUB_MSABI pi1471(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1471); }
int32_t YUB_MSABI pi1472(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1472); }
int32_t YUB_MSABI pi1473(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1473); }
int32_t YUB_MSABI pi1474(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1474); }
int32_t YUB_MSABI pi1475(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1475); }
int32_t YUB_MSABI pi1476(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1476); }
int32_t YUB_MSABI pi1477(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1477); }
int32_t YUB_MSABI pi1478(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1478); }
int32_t YUB_MSABI pi1479(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1479); }
int32_t YUB_MSABI pi1480(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1480); }
int32_t YUB_MSABI pi1481(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1481); }
int32_t YUB_MSABI pi1482(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1482); }
int32_t YUB_MSABI pi1483(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1483); }
int32_t YUB_MSABI pi1484(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1484); }
int32_t YUB_MSABI pi1485(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1485); }
int32_t YUB_MSABI pi1486(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1486); }
int32_t YUB_MSABI pi1487(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1487); }
int32_t YUB_MSABI pi1488(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1488); }
int32_t YUB_MSABI pi1489(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1489); }
int32_t YUB_MSABI pi1490(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1490); }
int32_t YUB_MSABI pi1491(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1491); }
int32_t YUB_MSABI pi1492(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1492); }
int32_t YUB_MSABI pi1493(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1493); }
int32_t YUB_MSABI pi1494(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1494); }
int32_t YUB_MSABI pi1495(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1495); }
int32_t YUB_MSABI pi1496(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1496); }
int32_t YUB_MSABI pi1497(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1497); }
int32_t YUB_MSABI pi1498(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1498); }
int32_t YUB_MSABI pi1499(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1499); }
int32_t YUB_MSABI pi1500(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1500); }
int32_t YUB_MSABI pi1501(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1501); }
int32_t YUB_MSABI pi1502(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1502); }
int32_t YUB_MSABI pi1503(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1503); }
int32_t YUB_MSABI pi1504(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1504); }
int32_t YUB_MSABI pi1505(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1505); }
int32_t YUB_MSABI pi1506(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1506); }
int32_t YUB_MSABI pi1507(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1507); }
int32_t YUB_MSABI pi1508(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1508); }
int32_t YUB_MSABI pi1509(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1509); }
int32_t YUB_MSABI pi1510(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1510); }
int32_t YUB_MSABI pi1511(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1511); }
int32_t YUB_MSABI pi1512(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1512); }
int32_t YUB_MSABI pi1513(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1513); }
int32_t YUB_MSABI pi1514(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1514); }
int32_t YUB_MSABI pi1515(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1515); }
int32_t YUB_MSABI pi1516(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1516); }
int32_t YUB_MSABI pi1517(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1517); }
int32_t YUB_MSABI pi1518(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1518); }
int32_t YUB_MSABI pi1519(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1519); }
int32_t YUB_MSABI pi1520(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1520); }
int32_t YUB_MSABI pi1521(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1521); }
int32_t YUB_MSABI pi1522(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1522); }
int32_t YUB_MSABI pi1523(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1523); }
int32_t YUB_MSABI pi1524(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1524); }
int32_t YUB_MSABI pi1525(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1525); }
int32_t YUB_MSABI pi1526(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1526); }
int32_t YUB_MSABI pi1527(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1527); }
int32_t YUB_MSABI pi1528(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1528); }
int32_t YUB_MSABI pi1529(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1529); }
int32_t YUB_MSABI pi1530(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1530); }
int32_t YUB_MSABI pi1531(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1531); }
int32_t YUB_MSABI pi1532(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1532); }
int32_t YUB_MSABI pi1533(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1533); }
int32_t YUB_MSABI pi1534(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1534); }
int32_t YUB_MSABI pi1535(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1535); }
int32_t YUB_MSABI pi1536(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1536); }
int32_t YUB_MSABI pi1537(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1537); }
int32_t YUB_MSABI pi1538(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1538); }
int32_t YUB_MSABI pi1539(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1539); }
int32_t YUB_MSABI pi1540(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1540); }
int32_t YUB_MSABI pi1541(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1541); }
int32_t YUB_MSABI pi1542(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1542); }
int32_t YUB_MSABI pi1543(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1543); }
int32_t YUB_MSABI pi1544(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1544); }
int32_t YUB_MSABI pi1545(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1545); }
int32_t YUB_MSABI pi1546(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1546); }
int32_t YUB_MSABI pi1547(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1547); }
int32_t YUB_MSABI pi1548(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1548); }
int32_t YUB_MSABI pi1549(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1549); }
int32_t YUB_MSABI pi1550(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1550); }
int32_t YUB_MSABI pi1551(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1551); }
int32_t YUB_MSABI pi1552(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1552); }
int32_t YUB_MSABI pi1553(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1553); }
int32_t YUB_MSABI pi1554(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1554); }
int32_t YUB_MSABI pi1555(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1555); }
int32_t YUB_MSABI pi1556(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1556); }
int32_t YUB_MSABI pi1557(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1557); }
int32_t YUB_MSABI pi1558(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1558); }
int32_t YUB_MSABI pi1559(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1559); }
int32_t YUB_MSABI pi1560(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1560); }
int32_t YUB_MSABI pi1561(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1561); }
int32_t YUB_MSABI pi1562(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1562); }
int32_t YUB_MSABI pi1563(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1563); }
int32_t YUB_MSABI pi1564(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1564); }
int32_t YUB_MSABI pi1565(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1565); }
int32_t YUB_MSABI pi1566(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1566); }
int32_t YUB_MSABI pi1567(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1567); }
int32_t YUB_MSABI pi1568(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1568); }
int32_t YUB_MSABI pi1569(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1569); }
int32_t YUB_MSABI pi1570(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1570); }
int32_t YUB_MSABI pi1571(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1571); }
int32_t YUB_MSABI pi1572(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1572); }
int32_t YUB_MSABI pi1573(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1573); }
int32_t YUB_MSABI pi1574(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1574); }
int32_t YUB_MSABI pi1575(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1575); }
int32_t YUB_MSABI pi1576(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1576); }
int32_t YUB_MSABI pi1577(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1577); }
int32_t YUB_MSABI pi1578(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1578); }
int32_t YUB_MSABI pi1579(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1579); }
int32_t YUB_MSABI pi1580(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1580); }
int32_t YUB_MSABI pi1581(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1581); }
int32_t YUB_MSABI pi1582(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1582); }
int32_t YUB_MSABI pi1583(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1583); }
int32_t YUB_MSABI pi1584(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1584); }
int32_t YUB_MSABI pi1585(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1585); }
int32_t YUB_MSABI pi1586(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1586); }
int32_t YUB_MSABI pi1587(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1587); }
int32_t YUB_MSABI pi1588(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1588); }
int32_t YUB_MSABI pi1589(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1589); }
int32_t YUB_MSABI pi1590(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1590); }
int32_t YUB_MSABI pi1591(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1591); }
int32_t YUB_MSABI pi1592(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1592); }
int32_t YUB_MSABI pi1593(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1593); }
int32_t YUB_MSABI pi1594(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1594); }
int32_t YUB_MSABI pi1595(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1595); }
int32_t YUB_MSABI pi1596(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1596); }
int32_t YUB_MSABI pi1597(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1597); }
int32_t YUB_MSABI pi1598(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1598); }
int32_t YUB_MSABI pi1599(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1599); }
int32_t YUB_MSABI pi1600(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1600); }
int32_t YUB_MSABI pi1601(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1601); }
int32_t YUB_MSABI pi1602(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1602); }
int32_t YUB_MSABI pi1603(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1603); }
int32_t YUB_MSABI pi1604(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1604); }
int32_t YUB_MSABI pi1605(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1605); }
int32_t YUB_MSABI pi1606(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1606); }
int32_t YUB_MSABI pi1607(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1607); }
int32_t YUB_MSABI pi1608(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1608); }
int32_t YUB_MSABI pi1609(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1609); }
int32_t YUB_MSABI pi1610(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1610); }
int32_t YUB_MSABI pi1611(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1611); }
int32_t YUB_MSABI pi1612(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1612); }
int32_t YUB_MSABI pi1613(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1613); }
int32_t YUB_MSABI pi1614(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1614); }
int32_t YUB_MSABI pi1615(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1615); }
int32_t YUB_MSABI pi1616(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1616); }
float YUB_MSABI pf1617(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1617); }
int32_t YUB_MSABI pi1618(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1618); }
int32_t YUB_MSABI pi1619(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1619); }
int32_t YUB_MSABI pi1620(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1620); }
float YUB_MSABI pf1621(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1621); }
float YUB_MSABI pf1622(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1622); }
int32_t YUB_MSABI pi1623(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1623); }
int32_t YUB_MSABI pi1624(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1624); }
int32_t YUB_MSABI pi1625(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1625); }
int32_t YUB_MSABI pi1626(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1626); }
int32_t YUB_MSABI pi1627(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1627); }
int32_t YUB_MSABI pi1628(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1628); }
int32_t YUB_MSABI pi1629(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1629); }
int32_t YUB_MSABI pi1630(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1630); }
int32_t YUB_MSABI pi1631(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1631); }
int32_t YUB_MSABI pi1632(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1632); }
int32_t YUB_MSABI pi1633(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1633); }
int32_t YUB_MSABI pi1634(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1634); }
int32_t YUB_MSABI pi1635(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1635); }
int32_t YUB_MSABI pi1636(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1636); }
int32_t YUB_MSABI pi1637(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1637); }
int32_t YUB_MSABI pi1638(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1638); }
int32_t YUB_MSABI pi1639(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1639); }
int32_t YUB_MSABI pi1640(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1640); }
int32_t YUB_MSABI pi1641(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1641); }
int32_t YUB_MSABI pi1642(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1642); }
int32_t YUB_MSABI pi1643(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1643); }
int32_t YUB_MSABI pi1644(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1644); }
int32_t YUB_MSABI pi1645(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1645); }
int32_t YUB_MSABI pi1646(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1646); }
int32_t YUB_MSABI pi1647(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1647); }
int32_t YUB_MSABI pi1648(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1648); }
int32_t YUB_MSABI pi1649(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1649); }
int32_t YUB_MSABI pi1650(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1650); }
int32_t YUB_MSABI pi1651(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1651); }
int32_t YUB_MSABI pc1652(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1652); }
int32_t YUB_MSABI pc1653(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1653); }
int32_t YUB_MSABI pi1654(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1654); }
int32_t YUB_MSABI pi1655(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1655); }
int32_t YUB_MSABI pc1656(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1656); }
int32_t YUB_MSABI pi1657(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1657); }
int32_t YUB_MSABI pc1658(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1658); }
int32_t YUB_MSABI pc1659(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1659); }
int32_t YUB_MSABI pi1660(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1660); }
int32_t YUB_MSABI pi1661(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1661); }
float YUB_MSABI pf1662(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1662); }
int32_t YUB_MSABI pi1663(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1663); }
float YUB_MSABI pf1664(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1664); }
int32_t YUB_MSABI pc1665(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1665); }
int32_t YUB_MSABI pc1666(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1666); }
int32_t YUB_MSABI pc1667(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1667); }
int32_t YUB_MSABI pc1668(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1668); }
int32_t YUB_MSABI pi1669(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1669); }
int32_t YUB_MSABI pi1670(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1670); }
int32_t YUB_MSABI pi1671(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1671); }
int32_t YUB_MSABI pi1672(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1672); }
int32_t YUB_MSABI pi1673(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1673); }
int32_t YUB_MSABI pi1674(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1674); }
int32_t YUB_MSABI pc1675(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1675); }
int32_t YUB_MSABI pi1676(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1676); }
int32_t YUB_MSABI pc1677(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1677); }
int32_t YUB_MSABI pi1678(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1678); }
int32_t YUB_MSABI pc1679(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1679); }
int32_t YUB_MSABI pc1680(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1680); }
int32_t YUB_MSABI pc1681(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(1681); }
int32_t YUB_MSABI pi1682(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1682); }
int32_t YUB_MSABI pi1683(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1683); }
int32_t YUB_MSABI pi1684(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1684); }
float YUB_MSABI pf1685(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1685); }
int32_t YUB_MSABI pi1686(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1686); }
int32_t YUB_MSABI pi1687(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1687); }
float YUB_MSABI pf1688(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1688); }
float YUB_MSABI pf1689(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1689); }
float YUB_MSABI pf1690(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1690); }
float YUB_MSABI pf1691(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1691); }
int32_t YUB_MSABI pi1692(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1692); }
int32_t YUB_MSABI pi1693(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1693); }
int32_t YUB_MSABI pi1694(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1694); }
int32_t YUB_MSABI pi1695(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1695); }
int32_t YUB_MSABI pi1696(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1696); }
int32_t YUB_MSABI pi1697(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1697); }
int32_t YUB_MSABI pi1698(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1698); }
int32_t YUB_MSABI pi1699(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1699); }
int32_t YUB_MSABI pi1700(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1700); }
int32_t YUB_MSABI pi1701(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1701); }
float YUB_MSABI pf1702(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1702); }
int32_t YUB_MSABI pi1703(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1703); }
int32_t YUB_MSABI pi1704(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1704); }
int32_t YUB_MSABI pi1705(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1705); }
int32_t YUB_MSABI pi1706(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1706); }
int32_t YUB_MSABI pi1707(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1707); }
int32_t YUB_MSABI pi1708(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1708); }
int32_t YUB_MSABI pi1709(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1709); }
int32_t YUB_MSABI pi1710(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1710); }
int32_t YUB_MSABI pi1711(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1711); }
int32_t YUB_MSABI pi1712(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1712); }
int32_t YUB_MSABI pi1713(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1713); }
int32_t YUB_MSABI pi1714(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1714); }
int32_t YUB_MSABI pi1715(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1715); }
int32_t YUB_MSABI pi1716(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1716); }
int32_t YUB_MSABI pi1717(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1717); }
int32_t YUB_MSABI pi1718(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1718); }
int32_t YUB_MSABI pi1719(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1719); }
int32_t YUB_MSABI pi1720(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1720); }
int32_t YUB_MSABI pi1721(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1721); }
int32_t YUB_MSABI pi1722(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1722); }
int32_t YUB_MSABI pi1723(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1723); }
int32_t YUB_MSABI pi1724(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1724); }
int32_t YUB_MSABI pi1725(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1725); }
int32_t YUB_MSABI pi1726(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1726); }
float YUB_MSABI pf1727(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1727); }
int32_t YUB_MSABI pi1728(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1728); }
int32_t YUB_MSABI pi1729(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1729); }
int32_t YUB_MSABI pi1730(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1730); }
int32_t YUB_MSABI pi1731(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1731); }
int32_t YUB_MSABI pi1732(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1732); }
int32_t YUB_MSABI pi1733(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1733); }
int32_t YUB_MSABI pi1734(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1734); }
int32_t YUB_MSABI pi1735(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1735); }
int32_t YUB_MSABI pi1736(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1736); }
int32_t YUB_MSABI pi1737(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1737); }
int32_t YUB_MSABI pi1738(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1738); }
int32_t YUB_MSABI pi1739(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1739); }
int32_t YUB_MSABI pi1740(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1740); }
int32_t YUB_MSABI pi1741(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1741); }
int32_t YUB_MSABI pi1742(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1742); }
int32_t YUB_MSABI pi1743(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1743); }
int32_t YUB_MSABI pi1744(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1744); }
int32_t YUB_MSABI pi1745(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1745); }
int32_t YUB_MSABI pi1746(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1746); }
int32_t YUB_MSABI pi1747(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1747); }
int32_t YUB_MSABI pi1748(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1748); }
int32_t YUB_MSABI pi1749(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1749); }
int32_t YUB_MSABI pi1750(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1750); }
int32_t YUB_MSABI pi1751(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1751); }
int32_t YUB_MSABI pi1752(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1752); }
int32_t YUB_MSABI pi1753(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1753); }
int32_t YUB_MSABI pi1754(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1754); }
int32_t YUB_MSABI pi1755(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1755); }
int32_t YUB_MSABI pi1756(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1756); }
int32_t YUB_MSABI pi1757(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1757); }
int32_t YUB_MSABI pi1758(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1758); }
int32_t YUB_MSABI pi1759(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1759); }
int32_t YUB_MSABI pi1760(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1760); }
int32_t YUB_MSABI pi1761(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1761); }
int32_t YUB_MSABI pi1762(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1762); }
int32_t YUB_MSABI pi1763(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1763); }
int32_t YUB_MSABI pi1764(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1764); }
int32_t YUB_MSABI pi1765(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1765); }
int32_t YUB_MSABI pi1766(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1766); }
int32_t YUB_MSABI pi1767(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1767); }
int32_t YUB_MSABI pi1768(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1768); }
int32_t YUB_MSABI pi1769(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1769); }
int32_t YUB_MSABI pi1770(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1770); }
int32_t YUB_MSABI pi1771(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1771); }
int32_t YUB_MSABI pi1772(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1772); }
int32_t YUB_MSABI pi1773(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1773); }
int32_t YUB_MSABI pi1774(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1774); }
int32_t YUB_MSABI pi1775(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1775); }
int32_t YUB_MSABI pi1776(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1776); }
int32_t YUB_MSABI pi1777(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1777); }
int32_t YUB_MSABI pi1778(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1778); }
int32_t YUB_MSABI pi1779(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1779); }
int32_t YUB_MSABI pi1780(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1780); }
int32_t YUB_MSABI pi1781(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1781); }
int32_t YUB_MSABI pi1782(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1782); }
int32_t YUB_MSABI pi1783(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1783); }
int32_t YUB_MSABI pi1784(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1784); }
int32_t YUB_MSABI pi1785(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1785); }
int32_t YUB_MSABI pi1786(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1786); }
int32_t YUB_MSABI pi1787(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1787); }
int32_t YUB_MSABI pi1788(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1788); }
int32_t YUB_MSABI pi1789(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1789); }
int32_t YUB_MSABI pi1790(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1790); }
int32_t YUB_MSABI pi1791(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1791); }
int32_t YUB_MSABI pi1792(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1792); }
int32_t YUB_MSABI pi1793(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1793); }
int32_t YUB_MSABI pi1794(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1794); }
int32_t YUB_MSABI pi1795(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1795); }
int32_t YUB_MSABI pi1796(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1796); }
int32_t YUB_MSABI pi1797(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1797); }
int32_t YUB_MSABI pi1798(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1798); }
int32_t YUB_MSABI pi1799(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1799); }
int32_t YUB_MSABI pi1800(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1800); }
int32_t YUB_MSABI pi1801(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1801); }
int32_t YUB_MSABI pi1802(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1802); }
int32_t YUB_MSABI pi1803(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1803); }
int32_t YUB_MSABI pi1804(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1804); }
int32_t YUB_MSABI pi1805(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1805); }
int32_t YUB_MSABI pi1806(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1806); }
int32_t YUB_MSABI pi1807(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1807); }
int32_t YUB_MSABI pi1808(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1808); }
int32_t YUB_MSABI pi1809(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1809); }
int32_t YUB_MSABI pi1810(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1810); }
float YUB_MSABI pf1811(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1811); }
int32_t YUB_MSABI pi1812(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1812); }
int32_t YUB_MSABI pi1813(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1813); }
float YUB_MSABI pf1814(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1814); }
int32_t YUB_MSABI pi1815(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1815); }
int32_t YUB_MSABI pi1816(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1816); }
int32_t YUB_MSABI pi1817(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1817); }
int32_t YUB_MSABI pi1818(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1818); }
int32_t YUB_MSABI pi1819(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1819); }
int32_t YUB_MSABI pi1820(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1820); }
int32_t YUB_MSABI pi1821(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1821); }
int32_t YUB_MSABI pi1822(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1822); }
int32_t YUB_MSABI pi1823(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1823); }
int32_t YUB_MSABI pi1824(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1824); }
int32_t YUB_MSABI pi1825(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1825); }
int32_t YUB_MSABI pi1826(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1826); }
int32_t YUB_MSABI pi1827(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1827); }
int32_t YUB_MSABI pi1828(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1828); }
float YUB_MSABI pf1829(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1829); }
float YUB_MSABI pf1830(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1830); }
int32_t YUB_MSABI pi1831(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1831); }
int32_t YUB_MSABI pi1832(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1832); }
int32_t YUB_MSABI pi1833(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1833); }
int32_t YUB_MSABI pi1834(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1834); }
int32_t YUB_MSABI pi1835(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1835); }
int32_t YUB_MSABI pi1836(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1836); }
int32_t YUB_MSABI pi1837(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1837); }
int32_t YUB_MSABI pi1838(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1838); }
int32_t YUB_MSABI pi1839(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1839); }
int32_t YUB_MSABI pi1840(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1840); }
int32_t YUB_MSABI pi1841(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1841); }
int32_t YUB_MSABI pi1842(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1842); }
int32_t YUB_MSABI pi1843(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1843); }
int32_t YUB_MSABI pi1844(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1844); }
int32_t YUB_MSABI pi1845(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1845); }
int32_t YUB_MSABI pi1846(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1846); }
int32_t YUB_MSABI pi1847(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1847); }
int32_t YUB_MSABI pi1848(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1848); }
int32_t YUB_MSABI pi1849(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1849); }
int32_t YUB_MSABI pi1850(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1850); }
int32_t YUB_MSABI pi1851(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1851); }
int32_t YUB_MSABI pi1852(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1852); }
int32_t YUB_MSABI pi1853(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1853); }
int32_t YUB_MSABI pi1854(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1854); }
float YUB_MSABI pf1855(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1855); }
float YUB_MSABI pf1856(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1856); }
float YUB_MSABI pf1857(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1857); }
int32_t YUB_MSABI pi1858(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1858); }
int32_t YUB_MSABI pi1859(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1859); }
float YUB_MSABI pf1860(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1860); }
float YUB_MSABI pf1861(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1861); }
float YUB_MSABI pf1862(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1862); }
int32_t YUB_MSABI pi1863(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1863); }
int32_t YUB_MSABI pi1864(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1864); }
int32_t YUB_MSABI pi1865(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1865); }
int32_t YUB_MSABI pi1866(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1866); }
int32_t YUB_MSABI pi1867(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1867); }
int32_t YUB_MSABI pi1868(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1868); }
int32_t YUB_MSABI pi1869(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1869); }
float YUB_MSABI pf1870(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1870); }
int32_t YUB_MSABI pi1871(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1871); }
float YUB_MSABI pf1872(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1872); }
float YUB_MSABI pf1873(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1873); }
float YUB_MSABI pf1874(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1874); }
float YUB_MSABI pf1875(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1875); }
float YUB_MSABI pf1876(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1876); }
float YUB_MSABI pf1877(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1877); }
float YUB_MSABI pf1878(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1878); }
float YUB_MSABI pf1879(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1879); }
float YUB_MSABI pf1880(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1880); }
float YUB_MSABI pf1881(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1881); }
float YUB_MSABI pf1882(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1882); }
float YUB_MSABI pf1883(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1883); }
float YUB_MSABI pf1884(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1884); }
float YUB_MSABI pf1885(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1885); }
int32_t YUB_MSABI pi1886(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1886); }
int32_t YUB_MSABI pi1887(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1887); }
int32_t YUB_MSABI pi1888(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1888); }
int32_t YUB_MSABI pi1889(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1889); }
int32_t YUB_MSABI pi1890(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1890); }
int32_t YUB_MSABI pi1891(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1891); }
int32_t YUB_MSABI pi1892(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1892); }
int32_t YUB_MSABI pi1893(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1893); }
int32_t YUB_MSABI pi1894(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1894); }
int32_t YUB_MSABI pi1895(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1895); }
int32_t YUB_MSABI pi1896(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1896); }
int32_t YUB_MSABI pi1897(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1897); }
int32_t YUB_MSABI pi1898(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1898); }
int32_t YUB_MSABI pi1899(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1899); }
int32_t YUB_MSABI pi1900(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1900); }
int32_t YUB_MSABI pi1901(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1901); }
int32_t YUB_MSABI pi1902(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1902); }
int32_t YUB_MSABI pi1903(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1903); }
int32_t YUB_MSABI pi1904(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1904); }
int32_t YUB_MSABI pi1905(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1905); }
int32_t YUB_MSABI pi1906(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1906); }
int32_t YUB_MSABI pi1907(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1907); }
int32_t YUB_MSABI pi1908(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1908); }
int32_t YUB_MSABI pi1909(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1909); }
int32_t YUB_MSABI pi1910(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1910); }
int32_t YUB_MSABI pi1911(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1911); }
int32_t YUB_MSABI pi1912(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1912); }
int32_t YUB_MSABI pi1913(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1913); }
int32_t YUB_MSABI pi1914(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1914); }
int32_t YUB_MSABI pi1915(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1915); }
int32_t YUB_MSABI pi1916(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1916); }
int32_t YUB_MSABI pi1917(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1917); }
int32_t YUB_MSABI pi1918(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1918); }
int32_t YUB_MSABI pi1919(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1919); }
int32_t YUB_MSABI pi1920(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1920); }
int32_t YUB_MSABI pi1921(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1921); }
int32_t YUB_MSABI pi1922(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1922); }
int32_t YUB_MSABI pi1923(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1923); }
int32_t YUB_MSABI pi1924(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1924); }
int32_t YUB_MSABI pi1925(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1925); }
int32_t YUB_MSABI pi1926(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1926); }
int32_t YUB_MSABI pi1927(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1927); }
int32_t YUB_MSABI pi1928(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1928); }
int32_t YUB_MSABI pi1929(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1929); }
int32_t YUB_MSABI pi1930(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1930); }
int32_t YUB_MSABI pi1931(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1931); }
int32_t YUB_MSABI pi1932(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1932); }
int32_t YUB_MSABI pi1933(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1933); }
int32_t YUB_MSABI pi1934(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1934); }
int32_t YUB_MSABI pi1935(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1935); }
int32_t YUB_MSABI pi1936(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1936); }
int32_t YUB_MSABI pi1937(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1937); }
int32_t YUB_MSABI pi1938(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1938); }
int32_t YUB_MSABI pi1939(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1939); }
int32_t YUB_MSABI pi1940(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1940); }
int32_t YUB_MSABI pi1941(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1941); }
int32_t YUB_MSABI pi1942(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1942); }
int32_t YUB_MSABI pi1943(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1943); }
int32_t YUB_MSABI pi1944(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1944); }
int32_t YUB_MSABI pi1945(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1945); }
float YUB_MSABI pf1946(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1946); }
float YUB_MSABI pf1947(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1947); }
float YUB_MSABI pf1948(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1948); }
float YUB_MSABI pf1949(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1949); }
float YUB_MSABI pf1950(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1950); }
float YUB_MSABI pf1951(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1951); }
float YUB_MSABI pf1952(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1952); }
float YUB_MSABI pf1953(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1953); }
float YUB_MSABI pf1954(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1954); }
float YUB_MSABI pf1955(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1955); }
float YUB_MSABI pf1956(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1956); }
float YUB_MSABI pf1957(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1957); }
float YUB_MSABI pf1958(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1958); }
float YUB_MSABI pf1959(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1959); }
float YUB_MSABI pf1960(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1960); }
float YUB_MSABI pf1961(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1961); }
float YUB_MSABI pf1962(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1962); }
float YUB_MSABI pf1963(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1963); }
float YUB_MSABI pf1964(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1964); }
float YUB_MSABI pf1965(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1965); }
float YUB_MSABI pf1966(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1966); }
float YUB_MSABI pf1967(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1967); }
float YUB_MSABI pf1968(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1968); }
float YUB_MSABI pf1969(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1969); }
float YUB_MSABI pf1970(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1970); }
float YUB_MSABI pf1971(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1971); }
float YUB_MSABI pf1972(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1972); }
float YUB_MSABI pf1973(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1973); }
float YUB_MSABI pf1974(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1974); }
float YUB_MSABI pf1975(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1975); }
float YUB_MSABI pf1976(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1976); }
float YUB_MSABI pf1977(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1977); }
float YUB_MSABI pf1978(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1978); }
float YUB_MSABI pf1979(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1979); }
float YUB_MSABI pf1980(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1980); }
float YUB_MSABI pf1981(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(1981); }
int32_t YUB_MSABI pi1982(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1982); }
int32_t YUB_MSABI pi1983(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1983); }
int32_t YUB_MSABI pi1984(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1984); }
int32_t YUB_MSABI pi1985(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1985); }
int32_t YUB_MSABI pi1986(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1986); }
int32_t YUB_MSABI pi1987(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1987); }
int32_t YUB_MSABI pi1988(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1988); }
int32_t YUB_MSABI pi1989(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1989); }
int32_t YUB_MSABI pi1990(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1990); }
int32_t YUB_MSABI pi1991(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1991); }
int32_t YUB_MSABI pi1992(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1992); }
int32_t YUB_MSABI pi1993(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1993); }
int32_t YUB_MSABI pi1994(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1994); }
int32_t YUB_MSABI pi1995(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1995); }
int32_t YUB_MSABI pi1996(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1996); }
int32_t YUB_MSABI pi1997(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1997); }
int32_t YUB_MSABI pi1998(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1998); }
int32_t YUB_MSABI pi1999(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(1999); }
int32_t YUB_MSABI pi2000(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2000); }
int32_t YUB_MSABI pi2001(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2001); }
int32_t YUB_MSABI pi2002(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2002); }
int32_t YUB_MSABI pi2003(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2003); }
int32_t YUB_MSABI pi2004(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2004); }
int32_t YUB_MSABI pi2005(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2005); }
int32_t YUB_MSABI pi2006(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2006); }
int32_t YUB_MSABI pi2007(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2007); }
int32_t YUB_MSABI pi2008(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2008); }
int32_t YUB_MSABI pi2009(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2009); }
int32_t YUB_MSABI pi2010(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2010); }
int32_t YUB_MSABI pi2011(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2011); }
int32_t YUB_MSABI pi2012(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2012); }
int32_t YUB_MSABI pi2013(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2013); }
int32_t YUB_MSABI pi2014(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2014); }
int32_t YUB_MSABI pi2015(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2015); }
int32_t YUB_MSABI pi2016(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2016); }
int32_t YUB_MSABI pi2017(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2017); }
int32_t YUB_MSABI pi2018(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2018); }
int32_t YUB_MSABI pi2019(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2019); }
int32_t YUB_MSABI pi2020(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2020); }
int32_t YUB_MSABI pi2021(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2021); }
int32_t YUB_MSABI pi2022(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2022); }
int32_t YUB_MSABI pi2023(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2023); }
int32_t YUB_MSABI pi2024(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2024); }
int32_t YUB_MSABI pi2025(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2025); }
int32_t YUB_MSABI pi2026(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2026); }
int32_t YUB_MSABI pi2027(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2027); }
int32_t YUB_MSABI pi2028(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2028); }
int32_t YUB_MSABI pi2029(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2029); }
int32_t YUB_MSABI pi2030(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2030); }
int32_t YUB_MSABI pi2031(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2031); }
int32_t YUB_MSABI pi2032(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2032); }
int32_t YUB_MSABI pi2033(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2033); }
int32_t YUB_MSABI pi2034(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2034); }
float YUB_MSABI pf2035(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2035); }
float YUB_MSABI pf2036(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2036); }
float YUB_MSABI pf2037(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2037); }
float YUB_MSABI pf2038(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2038); }
int32_t YUB_MSABI pi2039(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2039); }
int32_t YUB_MSABI pi2040(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2040); }
int32_t YUB_MSABI pi2041(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2041); }
int32_t YUB_MSABI pi2042(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2042); }
int32_t YUB_MSABI pi2043(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2043); }
int32_t YUB_MSABI pi2044(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2044); }
int32_t YUB_MSABI pi2045(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2045); }
float YUB_MSABI pf2046(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2046); }
float YUB_MSABI pf2047(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2047); }
int32_t YUB_MSABI pi2048(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2048); }
int32_t YUB_MSABI pi2049(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2049); }
int32_t YUB_MSABI pi2050(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2050); }
int32_t YUB_MSABI pi2051(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2051); }
int32_t YUB_MSABI pi2052(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2052); }
int32_t YUB_MSABI pi2053(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2053); }
int32_t YUB_MSABI pi2054(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2054); }
int32_t YUB_MSABI pi2055(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2055); }
int32_t YUB_MSABI pi2056(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2056); }
int32_t YUB_MSABI pi2057(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2057); }
int32_t YUB_MSABI pi2058(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2058); }
int32_t YUB_MSABI pi2059(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2059); }
int32_t YUB_MSABI pi2060(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2060); }
int32_t YUB_MSABI pi2061(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2061); }
int32_t YUB_MSABI pi2062(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2062); }
int32_t YUB_MSABI pi2063(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2063); }
int32_t YUB_MSABI pi2064(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2064); }
int32_t YUB_MSABI pi2065(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2065); }
int32_t YUB_MSABI pi2066(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2066); }
int32_t YUB_MSABI pi2067(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2067); }
int32_t YUB_MSABI pi2068(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2068); }
int32_t YUB_MSABI pi2069(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2069); }
int32_t YUB_MSABI pi2070(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2070); }
int32_t YUB_MSABI pi2071(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2071); }
int32_t YUB_MSABI pi2072(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2072); }
int32_t YUB_MSABI pi2073(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2073); }
int32_t YUB_MSABI pi2074(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2074); }
int32_t YUB_MSABI pi2075(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2075); }
int32_t YUB_MSABI pi2076(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2076); }
int32_t YUB_MSABI pi2077(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2077); }
float YUB_MSABI pf2078(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2078); }
float YUB_MSABI pf2079(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2079); }
int32_t YUB_MSABI pi2080(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2080); }
int32_t YUB_MSABI pi2081(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2081); }
int32_t YUB_MSABI pi2082(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2082); }
int32_t YUB_MSABI pi2083(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2083); }
int32_t YUB_MSABI pi2084(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2084); }
int32_t YUB_MSABI pi2085(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2085); }
int32_t YUB_MSABI pi2086(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2086); }
int32_t YUB_MSABI pi2087(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2087); }
int32_t YUB_MSABI pi2088(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2088); }
int32_t YUB_MSABI pi2089(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2089); }
int32_t YUB_MSABI pi2090(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2090); }
int32_t YUB_MSABI pi2091(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2091); }
int32_t YUB_MSABI pi2092(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2092); }
int32_t YUB_MSABI pi2093(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2093); }
int32_t YUB_MSABI pi2094(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2094); }
int32_t YUB_MSABI pi2095(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2095); }
int32_t YUB_MSABI pi2096(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2096); }
int32_t YUB_MSABI pi2097(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2097); }
int32_t YUB_MSABI pi2098(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2098); }
int32_t YUB_MSABI pi2099(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2099); }
int32_t YUB_MSABI pi2100(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2100); }
int32_t YUB_MSABI pi2101(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2101); }
int32_t YUB_MSABI pi2102(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2102); }
int32_t YUB_MSABI pi2103(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2103); }
int32_t YUB_MSABI pi2104(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2104); }
int32_t YUB_MSABI pi2105(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2105); }
int32_t YUB_MSABI pi2106(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2106); }
int32_t YUB_MSABI pi2107(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2107); }
int32_t YUB_MSABI pi2108(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2108); }
int32_t YUB_MSABI pi2109(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2109); }
int32_t YUB_MSABI pi2110(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2110); }
int32_t YUB_MSABI pi2111(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2111); }
int32_t YUB_MSABI pi2112(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2112); }
int32_t YUB_MSABI pi2113(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2113); }
float YUB_MSABI pf2114(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2114); }
int32_t YUB_MSABI pi2115(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2115); }
int32_t YUB_MSABI pi2116(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2116); }
int32_t YUB_MSABI pi2117(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2117); }
int32_t YUB_MSABI pi2118(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2118); }
int32_t YUB_MSABI pi2119(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2119); }
int32_t YUB_MSABI pi2120(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2120); }
int32_t YUB_MSABI pi2121(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2121); }
int32_t YUB_MSABI pi2122(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2122); }
int32_t YUB_MSABI pi2123(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2123); }
int32_t YUB_MSABI pi2124(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2124); }
int32_t YUB_MSABI pi2125(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2125); }
int32_t YUB_MSABI pi2126(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2126); }
int32_t YUB_MSABI pi2127(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2127); }
int32_t YUB_MSABI pi2128(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2128); }
int32_t YUB_MSABI pi2129(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2129); }
int32_t YUB_MSABI pi2130(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2130); }
int32_t YUB_MSABI pi2131(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2131); }
int32_t YUB_MSABI pi2132(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2132); }
int32_t YUB_MSABI pi2133(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2133); }
int32_t YUB_MSABI pi2134(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2134); }
int32_t YUB_MSABI pi2135(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2135); }
int32_t YUB_MSABI pi2136(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2136); }
int32_t YUB_MSABI pi2137(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2137); }
int32_t YUB_MSABI pi2138(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2138); }
int32_t YUB_MSABI pi2139(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2139); }
int32_t YUB_MSABI pi2140(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2140); }
int32_t YUB_MSABI pi2141(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2141); }
int32_t YUB_MSABI pi2142(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2142); }
int32_t YUB_MSABI pi2143(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2143); }
int32_t YUB_MSABI pi2144(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2144); }
int32_t YUB_MSABI pi2145(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2145); }
int32_t YUB_MSABI pi2146(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2146); }
int32_t YUB_MSABI pi2147(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2147); }
int32_t YUB_MSABI pi2148(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2148); }
int32_t YUB_MSABI pi2149(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2149); }
int32_t YUB_MSABI pi2150(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2150); }
int32_t YUB_MSABI pi2151(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2151); }
int32_t YUB_MSABI pi2152(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2152); }
int32_t YUB_MSABI pi2153(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2153); }
int32_t YUB_MSABI pi2154(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2154); }
int32_t YUB_MSABI pi2155(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2155); }
int32_t YUB_MSABI pi2156(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2156); }
int32_t YUB_MSABI pi2157(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2157); }
int32_t YUB_MSABI pi2158(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2158); }
int32_t YUB_MSABI pi2159(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2159); }
int32_t YUB_MSABI pi2160(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2160); }
int32_t YUB_MSABI pi2161(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2161); }
int32_t YUB_MSABI pi2162(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2162); }
int32_t YUB_MSABI pi2163(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2163); }
int32_t YUB_MSABI pi2164(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2164); }
int32_t YUB_MSABI pi2165(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2165); }
int32_t YUB_MSABI pi2166(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2166); }
int32_t YUB_MSABI pi2167(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2167); }
int32_t YUB_MSABI pi2168(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2168); }
int32_t YUB_MSABI pi2169(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2169); }
int32_t YUB_MSABI pi2170(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2170); }
int32_t YUB_MSABI pi2171(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2171); }
int32_t YUB_MSABI pi2172(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2172); }
int32_t YUB_MSABI pi2173(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2173); }
int32_t YUB_MSABI pi2174(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2174); }
int32_t YUB_MSABI pi2175(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2175); }
int32_t YUB_MSABI pi2176(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2176); }
int32_t YUB_MSABI pi2177(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2177); }
int32_t YUB_MSABI pi2178(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2178); }
int32_t YUB_MSABI pi2179(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2179); }
int32_t YUB_MSABI pi2180(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2180); }
int32_t YUB_MSABI pi2181(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2181); }
int32_t YUB_MSABI pi2182(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2182); }
int32_t YUB_MSABI pi2183(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2183); }
int32_t YUB_MSABI pi2184(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2184); }
int32_t YUB_MSABI pi2185(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2185); }
int32_t YUB_MSABI pi2186(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2186); }
int32_t YUB_MSABI pi2187(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2187); }
int32_t YUB_MSABI pi2188(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2188); }
int32_t YUB_MSABI pi2189(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2189); }
int32_t YUB_MSABI pi2190(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2190); }
int32_t YUB_MSABI pi2191(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2191); }
int32_t YUB_MSABI pi2192(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2192); }
int32_t YUB_MSABI pi2193(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2193); }
int32_t YUB_MSABI pi2194(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2194); }
int32_t YUB_MSABI pi2195(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2195); }
int32_t YUB_MSABI pi2196(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2196); }
int32_t YUB_MSABI pi2197(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2197); }
int32_t YUB_MSABI pi2198(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2198); }
int32_t YUB_MSABI pi2199(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2199); }
int32_t YUB_MSABI pi2200(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2200); }
int32_t YUB_MSABI pi2201(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2201); }
int32_t YUB_MSABI pi2202(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2202); }
int32_t YUB_MSABI pi2203(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2203); }
int32_t YUB_MSABI pi2204(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2204); }
int32_t YUB_MSABI pi2205(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2205); }
int32_t YUB_MSABI pi2206(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2206); }
int32_t YUB_MSABI pi2207(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2207); }
int32_t YUB_MSABI pi2208(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2208); }
int32_t YUB_MSABI pi2209(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2209); }
int32_t YUB_MSABI pi2210(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2210); }
int32_t YUB_MSABI pi2211(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2211); }
int32_t YUB_MSABI pi2212(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2212); }
int32_t YUB_MSABI pi2213(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2213); }
int32_t YUB_MSABI pi2214(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2214); }
float YUB_MSABI pf2215(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2215); }
int32_t YUB_MSABI pi2216(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2216); }
int32_t YUB_MSABI pi2217(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2217); }
int32_t YUB_MSABI pi2218(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2218); }
int32_t YUB_MSABI pi2219(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2219); }
int32_t YUB_MSABI pi2220(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2220); }
int32_t YUB_MSABI pi2221(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2221); }
int32_t YUB_MSABI pi2222(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2222); }
int32_t YUB_MSABI pi2223(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2223); }
int32_t YUB_MSABI pi2224(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2224); }
int32_t YUB_MSABI pi2225(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2225); }
int32_t YUB_MSABI pi2226(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2226); }
int32_t YUB_MSABI pi2227(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2227); }
int32_t YUB_MSABI pi2228(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2228); }
int32_t YUB_MSABI pi2229(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2229); }
int32_t YUB_MSABI pi2230(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2230); }
int32_t YUB_MSABI pi2231(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2231); }
int32_t YUB_MSABI pi2232(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2232); }
int32_t YUB_MSABI pi2233(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2233); }
int32_t YUB_MSABI pi2234(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2234); }
int32_t YUB_MSABI pi2235(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2235); }
int32_t YUB_MSABI pi2236(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2236); }
int32_t YUB_MSABI pi2237(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2237); }
int32_t YUB_MSABI pi2238(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2238); }
int32_t YUB_MSABI pi2239(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2239); }
int32_t YUB_MSABI pi2240(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2240); }
int32_t YUB_MSABI pi2241(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2241); }
int32_t YUB_MSABI pi2242(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2242); }
int32_t YUB_MSABI pi2243(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2243); }
int32_t YUB_MSABI pi2244(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2244); }
int32_t YUB_MSABI pi2245(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2245); }
int32_t YUB_MSABI pi2246(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2246); }
int32_t YUB_MSABI pi2247(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2247); }
int32_t YUB_MSABI pi2248(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2248); }
int32_t YUB_MSABI pi2249(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2249); }
int32_t YUB_MSABI pi2250(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2250); }
int32_t YUB_MSABI pi2251(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2251); }
int32_t YUB_MSABI pi2252(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2252); }
int32_t YUB_MSABI pi2253(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2253); }
int32_t YUB_MSABI pi2254(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2254); }
int32_t YUB_MSABI pi2255(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2255); }
int32_t YUB_MSABI pi2256(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2256); }
int32_t YUB_MSABI pi2257(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2257); }
int32_t YUB_MSABI pi2258(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2258); }
int32_t YUB_MSABI pi2259(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2259); }
int32_t YUB_MSABI pi2260(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2260); }
int32_t YUB_MSABI pi2261(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2261); }
int32_t YUB_MSABI pi2262(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2262); }
int32_t YUB_MSABI pi2263(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2263); }
int32_t YUB_MSABI pi2264(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2264); }
int32_t YUB_MSABI pi2265(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2265); }
int32_t YUB_MSABI pi2266(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2266); }
int32_t YUB_MSABI pi2267(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2267); }
int32_t YUB_MSABI pi2268(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2268); }
float YUB_MSABI pf2269(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2269); }
float YUB_MSABI pf2270(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2270); }
float YUB_MSABI pf2271(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2271); }
int32_t YUB_MSABI pi2272(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2272); }
int32_t YUB_MSABI pi2273(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2273); }
int32_t YUB_MSABI pi2274(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2274); }
int32_t YUB_MSABI pi2275(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2275); }
int32_t YUB_MSABI pi2276(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2276); }
int32_t YUB_MSABI pi2277(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2277); }
int32_t YUB_MSABI pi2278(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2278); }
int32_t YUB_MSABI pi2279(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2279); }
int32_t YUB_MSABI pi2280(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2280); }
int32_t YUB_MSABI pi2281(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2281); }
int32_t YUB_MSABI pi2282(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2282); }
int32_t YUB_MSABI pi2283(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2283); }
int32_t YUB_MSABI pi2284(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2284); }
int32_t YUB_MSABI pi2285(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2285); }
int32_t YUB_MSABI pi2286(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2286); }
int32_t YUB_MSABI pi2287(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2287); }
int32_t YUB_MSABI pi2288(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2288); }
int32_t YUB_MSABI pi2289(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2289); }
int32_t YUB_MSABI pi2290(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2290); }
int32_t YUB_MSABI pi2291(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2291); }
int32_t YUB_MSABI pi2292(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2292); }
float YUB_MSABI pf2293(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2293); }
int32_t YUB_MSABI pi2294(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2294); }
int32_t YUB_MSABI pi2295(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2295); }
int32_t YUB_MSABI pi2296(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2296); }
int32_t YUB_MSABI pi2297(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2297); }
int32_t YUB_MSABI pi2298(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2298); }
int32_t YUB_MSABI pi2299(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2299); }
float YUB_MSABI pf2300(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2300); }
int32_t YUB_MSABI pi2301(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2301); }
int32_t YUB_MSABI pi2302(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2302); }
int32_t YUB_MSABI pi2303(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2303); }
int32_t YUB_MSABI pi2304(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2304); }
int32_t YUB_MSABI pi2305(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2305); }
int32_t YUB_MSABI pi2306(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2306); }
int32_t YUB_MSABI pi2307(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2307); }
int32_t YUB_MSABI pi2308(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2308); }
int32_t YUB_MSABI pi2309(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2309); }
int32_t YUB_MSABI pi2310(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2310); }
int32_t YUB_MSABI pi2311(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2311); }
int32_t YUB_MSABI pi2312(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2312); }
int32_t YUB_MSABI pi2313(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2313); }
int32_t YUB_MSABI pi2314(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2314); }
int32_t YUB_MSABI pi2315(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2315); }
int32_t YUB_MSABI pi2316(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2316); }
int32_t YUB_MSABI pi2317(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2317); }
int32_t YUB_MSABI pi2318(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2318); }
int32_t YUB_MSABI pi2319(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2319); }
int32_t YUB_MSABI pi2320(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2320); }
int32_t YUB_MSABI pi2321(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2321); }
int32_t YUB_MSABI pi2322(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2322); }
int32_t YUB_MSABI pi2323(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2323); }
int32_t YUB_MSABI pi2324(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2324); }
int32_t YUB_MSABI pi2325(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2325); }
int32_t YUB_MSABI pi2326(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2326); }
int32_t YUB_MSABI pi2327(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2327); }
float YUB_MSABI pf2328(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2328); }
int32_t YUB_MSABI pi2329(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2329); }
int32_t YUB_MSABI pi2330(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2330); }
int32_t YUB_MSABI pi2331(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2331); }
int32_t YUB_MSABI pi2332(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2332); }
int32_t YUB_MSABI pi2333(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2333); }
int32_t YUB_MSABI pi2334(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2334); }
int32_t YUB_MSABI pi2335(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2335); }
int32_t YUB_MSABI pi2336(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2336); }
int32_t YUB_MSABI pi2337(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2337); }
int32_t YUB_MSABI pi2338(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2338); }
int32_t YUB_MSABI pi2339(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2339); }
int32_t YUB_MSABI pi2340(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2340); }
int32_t YUB_MSABI pi2341(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2341); }
int32_t YUB_MSABI pi2342(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2342); }
int32_t YUB_MSABI pi2343(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2343); }
int32_t YUB_MSABI pi2344(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2344); }
int32_t YUB_MSABI pi2345(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2345); }
int32_t YUB_MSABI pi2346(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2346); }
int32_t YUB_MSABI pi2347(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2347); }
int32_t YUB_MSABI pi2348(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2348); }
int32_t YUB_MSABI pi2349(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2349); }
int32_t YUB_MSABI pi2350(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2350); }
int32_t YUB_MSABI pi2351(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2351); }
int32_t YUB_MSABI pi2352(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2352); }
int32_t YUB_MSABI pi2353(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2353); }
int32_t YUB_MSABI pi2354(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2354); }
int32_t YUB_MSABI pi2355(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2355); }
int32_t YUB_MSABI pi2356(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2356); }
int32_t YUB_MSABI pi2357(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2357); }
int32_t YUB_MSABI pi2358(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2358); }
int32_t YUB_MSABI pi2359(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2359); }
int32_t YUB_MSABI pi2360(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2360); }
int32_t YUB_MSABI pi2361(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2361); }
float YUB_MSABI pf2362(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2362); }
int32_t YUB_MSABI pi2363(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2363); }
int32_t YUB_MSABI pi2364(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2364); }
int32_t YUB_MSABI pi2365(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2365); }
int32_t YUB_MSABI pi2366(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2366); }
int32_t YUB_MSABI pi2367(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2367); }
float YUB_MSABI pf2368(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2368); }
float YUB_MSABI pf2369(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2369); }
float YUB_MSABI pf2370(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2370); }
int32_t YUB_MSABI pi2371(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2371); }
int32_t YUB_MSABI pi2372(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2372); }
float YUB_MSABI pf2373(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2373); }
int32_t YUB_MSABI pi2374(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2374); }
int32_t YUB_MSABI pi2375(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2375); }
int32_t YUB_MSABI pi2376(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2376); }
int32_t YUB_MSABI pi2377(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2377); }
int32_t YUB_MSABI pi2378(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2378); }
int32_t YUB_MSABI pi2379(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2379); }
int32_t YUB_MSABI pi2380(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2380); }
int32_t YUB_MSABI pi2381(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2381); }
int32_t YUB_MSABI pi2382(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2382); }
int32_t YUB_MSABI pi2383(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2383); }
int32_t YUB_MSABI pi2384(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2384); }
int32_t YUB_MSABI pi2385(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2385); }
int32_t YUB_MSABI pi2386(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2386); }
int32_t YUB_MSABI pi2387(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2387); }
int32_t YUB_MSABI pi2388(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2388); }
int32_t YUB_MSABI pi2389(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2389); }
int32_t YUB_MSABI pi2390(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2390); }
int32_t YUB_MSABI pi2391(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2391); }
int32_t YUB_MSABI pi2392(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2392); }
int32_t YUB_MSABI pi2393(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2393); }
int32_t YUB_MSABI pi2394(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2394); }
int32_t YUB_MSABI pi2395(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2395); }
int32_t YUB_MSABI pi2396(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2396); }
int32_t YUB_MSABI pi2397(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2397); }
int32_t YUB_MSABI pi2398(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2398); }
int32_t YUB_MSABI pi2399(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2399); }
int32_t YUB_MSABI pi2400(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2400); }
int32_t YUB_MSABI pi2401(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2401); }
int32_t YUB_MSABI pi2402(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2402); }
int32_t YUB_MSABI pi2403(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2403); }
int32_t YUB_MSABI pi2404(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2404); }
int32_t YUB_MSABI pi2405(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2405); }
int32_t YUB_MSABI pi2406(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2406); }
int32_t YUB_MSABI pi2407(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2407); }
int32_t YUB_MSABI pi2408(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2408); }
int32_t YUB_MSABI pi2409(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2409); }
int32_t YUB_MSABI pi2410(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2410); }
int32_t YUB_MSABI pi2411(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2411); }
int32_t YUB_MSABI pi2412(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2412); }
int32_t YUB_MSABI pi2413(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2413); }
int32_t YUB_MSABI pi2414(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2414); }
int32_t YUB_MSABI pi2415(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2415); }
int32_t YUB_MSABI pi2416(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2416); }
int32_t YUB_MSABI pi2417(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2417); }
int32_t YUB_MSABI pi2418(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2418); }
int32_t YUB_MSABI pi2419(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2419); }
int32_t YUB_MSABI pi2420(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2420); }
int32_t YUB_MSABI pi2421(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2421); }
int32_t YUB_MSABI pi2422(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2422); }
int32_t YUB_MSABI pi2423(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2423); }
int32_t YUB_MSABI pi2424(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2424); }
int32_t YUB_MSABI pi2425(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2425); }
int32_t YUB_MSABI pi2426(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2426); }
int32_t YUB_MSABI pi2427(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2427); }
int32_t YUB_MSABI pi2428(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2428); }
int32_t YUB_MSABI pi2429(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2429); }
int32_t YUB_MSABI pi2430(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2430); }
int32_t YUB_MSABI pi2431(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2431); }
int32_t YUB_MSABI pi2432(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2432); }
int32_t YUB_MSABI pi2433(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2433); }
int32_t YUB_MSABI pi2434(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2434); }
int32_t YUB_MSABI pi2435(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2435); }
int32_t YUB_MSABI pi2436(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2436); }
int32_t YUB_MSABI pi2437(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2437); }
int32_t YUB_MSABI pi2438(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2438); }
float YUB_MSABI pf2439(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2439); }
int32_t YUB_MSABI pi2440(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2440); }
int32_t YUB_MSABI pi2441(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2441); }
int32_t YUB_MSABI pi2442(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2442); }
int32_t YUB_MSABI pi2443(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2443); }
int32_t YUB_MSABI pi2444(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2444); }
int32_t YUB_MSABI pi2445(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2445); }
int32_t YUB_MSABI pi2446(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2446); }
int32_t YUB_MSABI pi2447(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2447); }
int32_t YUB_MSABI pi2448(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2448); }
int32_t YUB_MSABI pi2449(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2449); }
int32_t YUB_MSABI pi2450(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2450); }
int32_t YUB_MSABI pi2451(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2451); }
int32_t YUB_MSABI pi2452(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2452); }
int32_t YUB_MSABI pi2453(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2453); }
int32_t YUB_MSABI pi2454(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2454); }
int32_t YUB_MSABI pi2455(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2455); }
int32_t YUB_MSABI pi2456(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2456); }
int32_t YUB_MSABI pi2457(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2457); }
int32_t YUB_MSABI pi2458(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2458); }
int32_t YUB_MSABI pi2459(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2459); }
int32_t YUB_MSABI pi2460(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2460); }
int32_t YUB_MSABI pi2461(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2461); }
int32_t YUB_MSABI pi2462(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2462); }
int32_t YUB_MSABI pi2463(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2463); }
int32_t YUB_MSABI pi2464(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2464); }
int32_t YUB_MSABI pi2465(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2465); }
int32_t YUB_MSABI pi2466(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2466); }
int32_t YUB_MSABI pi2467(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2467); }
int32_t YUB_MSABI pi2468(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2468); }
int32_t YUB_MSABI pi2469(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2469); }
int32_t YUB_MSABI pi2470(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2470); }
int32_t YUB_MSABI pi2471(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2471); }
int32_t YUB_MSABI pi2472(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2472); }
int32_t YUB_MSABI pi2473(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2473); }
int32_t YUB_MSABI pi2474(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2474); }
int32_t YUB_MSABI pi2475(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2475); }
int32_t YUB_MSABI pi2476(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2476); }
int32_t YUB_MSABI pi2477(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2477); }
int32_t YUB_MSABI pi2478(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2478); }
int32_t YUB_MSABI pi2479(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2479); }
int32_t YUB_MSABI pi2480(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2480); }
int32_t YUB_MSABI pi2481(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2481); }
int32_t YUB_MSABI pi2482(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2482); }
int32_t YUB_MSABI pi2483(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2483); }
int32_t YUB_MSABI pi2484(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2484); }
int32_t YUB_MSABI pi2485(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2485); }
int32_t YUB_MSABI pi2486(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2486); }
int32_t YUB_MSABI pi2487(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2487); }
int32_t YUB_MSABI pi2488(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2488); }
int32_t YUB_MSABI pi2489(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2489); }
int32_t YUB_MSABI pi2490(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2490); }
int32_t YUB_MSABI pi2491(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2491); }
int32_t YUB_MSABI pi2492(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2492); }
int32_t YUB_MSABI pi2493(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2493); }
int32_t YUB_MSABI pi2494(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2494); }
int32_t YUB_MSABI pi2495(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2495); }
int32_t YUB_MSABI pi2496(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2496); }
int32_t YUB_MSABI pi2497(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2497); }
int32_t YUB_MSABI pi2498(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2498); }
int32_t YUB_MSABI pi2499(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2499); }
int32_t YUB_MSABI pi2500(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2500); }
int32_t YUB_MSABI pi2501(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2501); }
int32_t YUB_MSABI pi2502(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2502); }
int32_t YUB_MSABI pi2503(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2503); }
int32_t YUB_MSABI pi2504(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2504); }
int32_t YUB_MSABI pi2505(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2505); }
int32_t YUB_MSABI pi2506(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2506); }
int32_t YUB_MSABI pi2507(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2507); }
int32_t YUB_MSABI pi2508(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2508); }
int32_t YUB_MSABI pi2509(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2509); }
int32_t YUB_MSABI pi2510(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2510); }
int32_t YUB_MSABI pi2511(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2511); }
int32_t YUB_MSABI pi2512(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2512); }
int32_t YUB_MSABI pi2513(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2513); }
int32_t YUB_MSABI pi2514(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2514); }
int32_t YUB_MSABI pi2515(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2515); }
int32_t YUB_MSABI pi2516(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2516); }
int32_t YUB_MSABI pi2517(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2517); }
int32_t YUB_MSABI pi2518(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2518); }
float YUB_MSABI pf2519(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2519); }
float YUB_MSABI pf2520(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2520); }
float YUB_MSABI pf2521(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2521); }
float YUB_MSABI pf2522(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2522); }
int32_t YUB_MSABI pi2523(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2523); }
int32_t YUB_MSABI pi2524(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2524); }
int32_t YUB_MSABI pi2525(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2525); }
int32_t YUB_MSABI pi2526(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2526); }
int32_t YUB_MSABI pi2527(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2527); }
int32_t YUB_MSABI pi2528(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2528); }
int32_t YUB_MSABI pi2529(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2529); }
int32_t YUB_MSABI pi2530(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2530); }
int32_t YUB_MSABI pi2531(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2531); }
int32_t YUB_MSABI pi2532(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2532); }
int32_t YUB_MSABI pi2533(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2533); }
int32_t YUB_MSABI pi2534(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2534); }
int32_t YUB_MSABI pi2535(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2535); }
int32_t YUB_MSABI pi2536(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2536); }
int32_t YUB_MSABI pi2537(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2537); }
int32_t YUB_MSABI pi2538(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2538); }
int32_t YUB_MSABI pi2539(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2539); }
int32_t YUB_MSABI pi2540(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2540); }
int32_t YUB_MSABI pi2541(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2541); }
int32_t YUB_MSABI pi2542(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2542); }
int32_t YUB_MSABI pi2543(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2543); }
int32_t YUB_MSABI pi2544(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2544); }
int32_t YUB_MSABI pi2545(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2545); }
int32_t YUB_MSABI pi2546(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2546); }
int32_t YUB_MSABI pi2547(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2547); }
int32_t YUB_MSABI pi2548(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2548); }
int32_t YUB_MSABI pi2549(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2549); }
int32_t YUB_MSABI pi2550(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2550); }
int32_t YUB_MSABI pi2551(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2551); }
int32_t YUB_MSABI pi2552(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2552); }
int32_t YUB_MSABI pi2553(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2553); }
int32_t YUB_MSABI pi2554(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2554); }
int32_t YUB_MSABI pi2555(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2555); }
int32_t YUB_MSABI pi2556(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2556); }
int32_t YUB_MSABI pi2557(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2557); }
int32_t YUB_MSABI pi2558(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2558); }
int32_t YUB_MSABI pi2559(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2559); }
int32_t YUB_MSABI pi2560(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2560); }
int32_t YUB_MSABI pi2561(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2561); }
int32_t YUB_MSABI pi2562(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2562); }
int32_t YUB_MSABI pi2563(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2563); }
int32_t YUB_MSABI pi2564(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2564); }
int32_t YUB_MSABI pi2565(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2565); }
int32_t YUB_MSABI pi2566(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2566); }
int32_t YUB_MSABI pi2567(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2567); }
int32_t YUB_MSABI pi2568(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2568); }
int32_t YUB_MSABI pi2569(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2569); }
int32_t YUB_MSABI pi2570(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2570); }
int32_t YUB_MSABI pi2571(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2571); }
int32_t YUB_MSABI pi2572(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2572); }
int32_t YUB_MSABI pi2573(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2573); }
int32_t YUB_MSABI pi2574(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2574); }
int32_t YUB_MSABI pi2575(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2575); }
int32_t YUB_MSABI pi2576(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2576); }
int32_t YUB_MSABI pi2577(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2577); }
int32_t YUB_MSABI pi2578(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2578); }
int32_t YUB_MSABI pi2579(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2579); }
int32_t YUB_MSABI pi2580(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2580); }
int32_t YUB_MSABI pi2581(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2581); }
int32_t YUB_MSABI pi2582(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2582); }
int32_t YUB_MSABI pi2583(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2583); }
int32_t YUB_MSABI pi2584(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2584); }
int32_t YUB_MSABI pi2585(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2585); }
int32_t YUB_MSABI pi2586(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2586); }
int32_t YUB_MSABI pi2587(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2587); }
int32_t YUB_MSABI pi2588(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2588); }
int32_t YUB_MSABI pi2589(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2589); }
int32_t YUB_MSABI pi2590(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2590); }
int32_t YUB_MSABI pi2591(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2591); }
int32_t YUB_MSABI pi2592(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2592); }
int32_t YUB_MSABI pi2593(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2593); }
int32_t YUB_MSABI pi2594(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2594); }
int32_t YUB_MSABI pi2595(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2595); }
int32_t YUB_MSABI pi2596(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2596); }
int32_t YUB_MSABI pi2597(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2597); }
int32_t YUB_MSABI pi2598(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2598); }
int32_t YUB_MSABI pi2599(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2599); }
int32_t YUB_MSABI pi2600(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2600); }
int32_t YUB_MSABI pi2601(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2601); }
int32_t YUB_MSABI pi2602(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2602); }
int32_t YUB_MSABI pi2603(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2603); }
int32_t YUB_MSABI pi2604(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2604); }
int32_t YUB_MSABI pi2605(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2605); }
int32_t YUB_MSABI pi2606(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2606); }
int32_t YUB_MSABI pi2607(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2607); }
int32_t YUB_MSABI pi2608(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2608); }
int32_t YUB_MSABI pi2609(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2609); }
int32_t YUB_MSABI pi2610(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2610); }
int32_t YUB_MSABI pi2611(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2611); }
int32_t YUB_MSABI pi2612(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2612); }
int32_t YUB_MSABI pi2613(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2613); }
int32_t YUB_MSABI pi2614(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2614); }
int32_t YUB_MSABI pi2615(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2615); }
int32_t YUB_MSABI pi2616(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2616); }
int32_t YUB_MSABI pi2617(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2617); }
int32_t YUB_MSABI pi2618(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2618); }
int32_t YUB_MSABI pc2619(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2619); }
int32_t YUB_MSABI pi2620(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2620); }
int32_t YUB_MSABI pi2621(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2621); }
int32_t YUB_MSABI pi2622(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2622); }
int32_t YUB_MSABI pi2623(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2623); }
int32_t YUB_MSABI pi2624(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2624); }
int32_t YUB_MSABI pi2625(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2625); }
int32_t YUB_MSABI pi2626(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2626); }
int32_t YUB_MSABI pi2627(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2627); }
int32_t YUB_MSABI pi2628(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2628); }
int32_t YUB_MSABI pi2629(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2629); }
int32_t YUB_MSABI pi2630(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2630); }
int32_t YUB_MSABI pi2631(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2631); }
int32_t YUB_MSABI pi2632(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2632); }
int32_t YUB_MSABI pi2633(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2633); }
int32_t YUB_MSABI pi2634(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2634); }
int32_t YUB_MSABI pi2635(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2635); }
int32_t YUB_MSABI pi2636(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2636); }
int32_t YUB_MSABI pi2637(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2637); }
int32_t YUB_MSABI pi2638(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2638); }
int32_t YUB_MSABI pi2639(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2639); }
int32_t YUB_MSABI pi2640(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2640); }
int32_t YUB_MSABI pi2641(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2641); }
int32_t YUB_MSABI pi2642(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2642); }
int32_t YUB_MSABI pi2643(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2643); }
int32_t YUB_MSABI pi2644(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2644); }
int32_t YUB_MSABI pi2645(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2645); }
int32_t YUB_MSABI pi2646(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2646); }
int32_t YUB_MSABI pi2647(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2647); }
int32_t YUB_MSABI pi2648(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2648); }
int32_t YUB_MSABI pi2649(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2649); }
int32_t YUB_MSABI pi2650(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2650); }
float YUB_MSABI pf2651(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2651); }
float YUB_MSABI pf2652(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2652); }
int32_t YUB_MSABI pi2653(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2653); }
int32_t YUB_MSABI pi2654(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2654); }
int32_t YUB_MSABI pi2655(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2655); }
int32_t YUB_MSABI pi2656(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2656); }
int32_t YUB_MSABI pi2657(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2657); }
int32_t YUB_MSABI pi2658(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2658); }
int32_t YUB_MSABI pi2659(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2659); }
int32_t YUB_MSABI pi2660(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2660); }
int32_t YUB_MSABI pi2661(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2661); }
int32_t YUB_MSABI pi2662(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2662); }
int32_t YUB_MSABI pi2663(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2663); }
int32_t YUB_MSABI pi2664(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2664); }
int32_t YUB_MSABI pi2665(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2665); }
int32_t YUB_MSABI pi2666(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2666); }
int32_t YUB_MSABI pi2667(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2667); }
int32_t YUB_MSABI pi2668(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2668); }
int32_t YUB_MSABI pi2669(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2669); }
int32_t YUB_MSABI pi2670(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2670); }
int32_t YUB_MSABI pi2671(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2671); }
int32_t YUB_MSABI pi2672(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2672); }
int32_t YUB_MSABI pi2673(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2673); }
int32_t YUB_MSABI pi2674(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2674); }
int32_t YUB_MSABI pi2675(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2675); }
int32_t YUB_MSABI pi2676(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2676); }
int32_t YUB_MSABI pi2677(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2677); }
int32_t YUB_MSABI pi2678(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2678); }
int32_t YUB_MSABI pi2679(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2679); }
int32_t YUB_MSABI pi2680(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2680); }
int32_t YUB_MSABI pi2681(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2681); }
int32_t YUB_MSABI pi2682(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2682); }
int32_t YUB_MSABI pi2683(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2683); }
int32_t YUB_MSABI pi2684(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2684); }
int32_t YUB_MSABI pi2685(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2685); }
int32_t YUB_MSABI pi2686(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2686); }
int32_t YUB_MSABI pi2687(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2687); }
int32_t YUB_MSABI pi2688(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2688); }
int32_t YUB_MSABI pi2689(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2689); }
int32_t YUB_MSABI pi2690(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2690); }
int32_t YUB_MSABI pi2691(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2691); }
int32_t YUB_MSABI pi2692(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2692); }
float YUB_MSABI pf2693(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2693); }
int32_t YUB_MSABI pi2694(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2694); }
float YUB_MSABI pf2695(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2695); }
int32_t YUB_MSABI pi2696(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2696); }
int32_t YUB_MSABI pi2697(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2697); }
int32_t YUB_MSABI pi2698(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2698); }
int32_t YUB_MSABI pi2699(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2699); }
int32_t YUB_MSABI pi2700(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2700); }
int32_t YUB_MSABI pi2701(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2701); }
int32_t YUB_MSABI pi2702(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2702); }
int32_t YUB_MSABI pi2703(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2703); }
int32_t YUB_MSABI pi2704(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2704); }
int32_t YUB_MSABI pi2705(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2705); }
int32_t YUB_MSABI pi2706(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2706); }
float YUB_MSABI pf2707(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2707); }
int32_t YUB_MSABI pi2708(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2708); }
int32_t YUB_MSABI pi2709(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2709); }
int32_t YUB_MSABI pi2710(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2710); }
int32_t YUB_MSABI pi2711(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2711); }
int32_t YUB_MSABI pi2712(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2712); }
int32_t YUB_MSABI pi2713(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2713); }
float YUB_MSABI pf2714(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2714); }
int32_t YUB_MSABI pi2715(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2715); }
int32_t YUB_MSABI pi2716(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2716); }
int32_t YUB_MSABI pi2717(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2717); }
int32_t YUB_MSABI pc2718(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2718); }
int32_t YUB_MSABI pc2719(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2719); }
int32_t YUB_MSABI pc2720(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2720); }
int32_t YUB_MSABI pc2721(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2721); }
int32_t YUB_MSABI pc2722(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2722); }
int32_t YUB_MSABI pc2723(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2723); }
int32_t YUB_MSABI pc2724(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2724); }
int32_t YUB_MSABI pi2725(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2725); }
int32_t YUB_MSABI pi2726(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2726); }
int32_t YUB_MSABI pi2727(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2727); }
int32_t YUB_MSABI pi2728(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2728); }
float YUB_MSABI pf2729(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2729); }
int32_t YUB_MSABI pi2730(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2730); }
float YUB_MSABI pf2731(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2731); }
int32_t YUB_MSABI pi2732(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2732); }
int32_t YUB_MSABI pi2733(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2733); }
int32_t YUB_MSABI pi2734(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2734); }
int32_t YUB_MSABI pi2735(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2735); }
int32_t YUB_MSABI pi2736(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2736); }
int32_t YUB_MSABI pi2737(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2737); }
int32_t YUB_MSABI pi2738(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2738); }
int32_t YUB_MSABI pi2739(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2739); }
int32_t YUB_MSABI pi2740(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2740); }
int32_t YUB_MSABI pi2741(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2741); }
int32_t YUB_MSABI pi2742(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2742); }
int32_t YUB_MSABI pi2743(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2743); }
int32_t YUB_MSABI pi2744(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2744); }
int32_t YUB_MSABI pi2745(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2745); }
int32_t YUB_MSABI pi2746(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2746); }
int32_t YUB_MSABI pi2747(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2747); }
int32_t YUB_MSABI pi2748(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2748); }
int32_t YUB_MSABI pi2749(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2749); }
int32_t YUB_MSABI pi2750(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2750); }
int32_t YUB_MSABI pi2751(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2751); }
int32_t YUB_MSABI pi2752(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2752); }
int32_t YUB_MSABI pi2753(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2753); }
int32_t YUB_MSABI pi2754(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2754); }
int32_t YUB_MSABI pi2755(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2755); }
int32_t YUB_MSABI pi2756(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2756); }
int32_t YUB_MSABI pi2757(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2757); }
int32_t YUB_MSABI pi2758(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2758); }
int32_t YUB_MSABI pi2759(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2759); }
int32_t YUB_MSABI pi2760(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2760); }
float YUB_MSABI pf2761(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2761); }
float YUB_MSABI pf2762(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2762); }
int32_t YUB_MSABI pi2763(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2763); }
int32_t YUB_MSABI pi2764(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2764); }
int32_t YUB_MSABI pi2765(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2765); }
int32_t YUB_MSABI pi2766(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2766); }
int32_t YUB_MSABI pi2767(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2767); }
int32_t YUB_MSABI pi2768(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2768); }
int32_t YUB_MSABI pi2769(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2769); }
int32_t YUB_MSABI pi2770(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2770); }
int32_t YUB_MSABI pi2771(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2771); }
int32_t YUB_MSABI pi2772(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2772); }
int32_t YUB_MSABI pi2773(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2773); }
int32_t YUB_MSABI pi2774(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2774); }
int32_t YUB_MSABI pi2775(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2775); }
int32_t YUB_MSABI pi2776(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2776); }
int32_t YUB_MSABI pi2777(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2777); }
int32_t YUB_MSABI pi2778(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2778); }
int32_t YUB_MSABI pi2779(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2779); }
int32_t YUB_MSABI pi2780(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2780); }
int32_t YUB_MSABI pi2781(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2781); }
int32_t YUB_MSABI pi2782(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2782); }
int32_t YUB_MSABI pi2783(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2783); }
int32_t YUB_MSABI pi2784(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2784); }
int32_t YUB_MSABI pi2785(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2785); }
int32_t YUB_MSABI pi2786(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2786); }
int32_t YUB_MSABI pi2787(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2787); }
int32_t YUB_MSABI pi2788(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2788); }
int32_t YUB_MSABI pi2789(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2789); }
int32_t YUB_MSABI pi2790(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2790); }
int32_t YUB_MSABI pi2791(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2791); }
int32_t YUB_MSABI pc2792(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2792); }
int32_t YUB_MSABI pc2793(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2793); }
int32_t YUB_MSABI pc2794(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2794); }
int32_t YUB_MSABI pc2795(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2795); }
int32_t YUB_MSABI pc2796(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2796); }
int32_t YUB_MSABI pc2797(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2797); }
int32_t YUB_MSABI pc2798(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2798); }
int32_t YUB_MSABI pc2799(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2799); }
int32_t YUB_MSABI pc2800(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2800); }
int32_t YUB_MSABI pi2801(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2801); }
int32_t YUB_MSABI pi2802(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2802); }
int32_t YUB_MSABI pi2803(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2803); }
int32_t YUB_MSABI pi2804(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2804); }
int32_t YUB_MSABI pi2805(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2805); }
int32_t YUB_MSABI pi2806(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2806); }
int32_t YUB_MSABI pi2807(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2807); }
int32_t YUB_MSABI pi2808(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2808); }
int32_t YUB_MSABI pi2809(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2809); }
int32_t YUB_MSABI pi2810(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2810); }
int32_t YUB_MSABI pi2811(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2811); }
int32_t YUB_MSABI pi2812(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2812); }
int32_t YUB_MSABI pi2813(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2813); }
float YUB_MSABI pf2814(ScriptVariable*, int32_t*, const char*) { return builtinPendingFloat(2814); }
int32_t YUB_MSABI pi2815(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2815); }
int32_t YUB_MSABI pi2816(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2816); }
int32_t YUB_MSABI pc2817(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2817); }
int32_t YUB_MSABI pc2818(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2818); }
int32_t YUB_MSABI pc2819(ScriptVariable*, ScriptProgram*, const char*) { return builtinPendingInt(2819); }
int32_t YUB_MSABI pi2820(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2820); }
int32_t YUB_MSABI pi2821(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2821); }
int32_t YUB_MSABI pi2822(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2822); }
int32_t YUB_MSABI pi2823(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2823); }
int32_t YUB_MSABI pi2824(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2824); }
int32_t YUB_MSABI pi2825(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2825); }
int32_t YUB_MSABI pi2826(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2826); }
int32_t YUB_MSABI pi2827(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2827); }
int32_t YUB_MSABI pi2828(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2828); }
int32_t YUB_MSABI pi2829(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2829); }
int32_t YUB_MSABI pi2830(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2830); }
int32_t YUB_MSABI pi2831(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2831); }
int32_t YUB_MSABI pi2832(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2832); }
int32_t YUB_MSABI pi2833(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2833); }
int32_t YUB_MSABI pi2834(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2834); }
int32_t YUB_MSABI pi2835(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2835); }
int32_t YUB_MSABI pi2836(ScriptVariable*, int32_t*, const char*) { return builtinPendingInt(2836); }

}  // namespace

constinit BuiltinRow builtinTable[BUILTIN_TABLE_ROWS] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},  // 0: placeholder, never a script name
    {BUILTIN_FLOAT, "PI", nullptr, &floatCells[0], nullptr, nullptr, nullptr},  // 1
    {BUILTIN_FLOAT, "TIME_DT", nullptr, &floatCells[1], nullptr, nullptr, nullptr},  // 2
    {BUILTIN_FLOAT, "X", nullptr, &floatCells[2], nullptr, nullptr, nullptr},  // 3
    {BUILTIN_FLOAT, "Y", nullptr, &floatCells[3], nullptr, nullptr, nullptr},  // 4
    {BUILTIN_FLOAT, "Z", nullptr, &floatCells[4], nullptr, nullptr, nullptr},  // 5
    {BUILTIN_FLOAT, "NURB", nullptr, &floatCells[5], nullptr, nullptr, nullptr},  // 6
    {BUILTIN_FLOAT, "FXYZ", nullptr, &floatCells[5], nullptr, nullptr, nullptr},  // 7
    {BUILTIN_INT, "WRITEOFF", &intCells[0], nullptr, nullptr, nullptr, nullptr},  // 8
    {BUILTIN_INT, "LESS", &intCells[1], nullptr, nullptr, nullptr, nullptr},  // 9
    {BUILTIN_INT, "GREATER", &intCells[2], nullptr, nullptr, nullptr, nullptr},  // 10
    {BUILTIN_INT, "ALWAYS", &intCells[3], nullptr, nullptr, nullptr, nullptr},  // 11
    {BUILTIN_INT, "LESSEQUAL", &intCells[4], nullptr, nullptr, nullptr, nullptr},  // 12
    {BUILTIN_INT, "GREATEREQUAL", &intCells[5], nullptr, nullptr, nullptr, nullptr},  // 13
    {BUILTIN_INT, "EQUAL", &intCells[6], nullptr, nullptr, nullptr, nullptr},  // 14
    {BUILTIN_INT, "NOTEQUAL", &intCells[7], nullptr, nullptr, nullptr, nullptr},  // 15
    {BUILTIN_INT, "NEVER", &intCells[8], nullptr, nullptr, nullptr, nullptr},  // 16
    {BUILTIN_INT, "ENABLE", &intCells[9], nullptr, nullptr, nullptr, nullptr},  // 17
    {BUILTIN_INT, "DISABLE", &intCells[10], nullptr, nullptr, nullptr, nullptr},  // 18
    {BUILTIN_INT, "BOTH", &intCells[11], nullptr, nullptr, nullptr, nullptr},  // 19
    {BUILTIN_INT, "STENCIL", &intCells[12], nullptr, nullptr, nullptr, nullptr},  // 20
    {BUILTIN_INT, "RENDER", &intCells[13], nullptr, nullptr, nullptr, nullptr},  // 21
    {BUILTIN_INT, "BOTH_WRITE_Z", &intCells[14], nullptr, nullptr, nullptr, nullptr},  // 22
    {BUILTIN_INT, "EQUAL_ONE", &intCells[15], nullptr, nullptr, nullptr, nullptr},  // 23
    {BUILTIN_INT, "ALWAYS", &intCells[16], nullptr, nullptr, nullptr, nullptr},  // 24
    {BUILTIN_INT, "NOT_ONE", &intCells[17], nullptr, nullptr, nullptr, nullptr},  // 25
    {BUILTIN_INT, "NOT_ZERO", &intCells[18], nullptr, nullptr, nullptr, nullptr},  // 26
    {BUILTIN_INT, "NOT_ZERO_REPLACE", &intCells[19], nullptr, nullptr, nullptr, nullptr},  // 27
    {BUILTIN_INT, "LESSEQUAL_ONE", &intCells[20], nullptr, nullptr, nullptr, nullptr},  // 28
    {BUILTIN_INT, "GREATEREQUAL_ONE", &intCells[21], nullptr, nullptr, nullptr, nullptr},  // 29
    {BUILTIN_INT, "EQUAL_ZERO", &intCells[22], nullptr, nullptr, nullptr, nullptr},  // 30
    {BUILTIN_INT, "EQUAL_ZERO_REPLACE", &intCells[23], nullptr, nullptr, nullptr, nullptr},  // 31
    {BUILTIN_INT, "INCREMENT", &intCells[24], nullptr, nullptr, nullptr, nullptr},  // 32
    {BUILTIN_INT, "INCREMENTSAT", &intCells[25], nullptr, nullptr, nullptr, nullptr},  // 33
    {BUILTIN_INT, "SET_ONE", &intCells[26], nullptr, nullptr, nullptr, nullptr},  // 34
    {BUILTIN_INT, "SET_ZERO", &intCells[27], nullptr, nullptr, nullptr, nullptr},  // 35
    {BUILTIN_INT, "DECREMENT", &intCells[28], nullptr, nullptr, nullptr, nullptr},  // 36
    {BUILTIN_INT, "DECREMENTSAT", &intCells[29], nullptr, nullptr, nullptr, nullptr},  // 37
    {BUILTIN_INT, "LIST", &intCells[30], nullptr, nullptr, nullptr, nullptr},  // 38
    {BUILTIN_INT, "CHECK", &intCells[31], nullptr, nullptr, nullptr, nullptr},  // 39
    {BUILTIN_INT, "SLIDER", &intCells[32], nullptr, nullptr, nullptr, nullptr},  // 40
    {BUILTIN_INT, "BUTTON", &intCells[33], nullptr, nullptr, nullptr, nullptr},  // 41
    {BUILTIN_INT, "SET", &intCells[34], nullptr, nullptr, nullptr, nullptr},  // 42
    {BUILTIN_INT, "SETNAME", &intCells[35], nullptr, nullptr, nullptr, nullptr},  // 43
    {BUILTIN_INT, "LENGTH", &intCells[36], nullptr, nullptr, nullptr, nullptr},  // 44
    {BUILTIN_INT, "GETSTATE", &intCells[37], nullptr, nullptr, nullptr, nullptr},  // 45
    {BUILTIN_INT, "SETTEXT", &intCells[38], nullptr, nullptr, nullptr, nullptr},  // 46
    {BUILTIN_INT, "GETINT", &intCells[39], nullptr, nullptr, nullptr, nullptr},  // 47
    {BUILTIN_INT, "SETINT", &intCells[40], nullptr, nullptr, nullptr, nullptr},  // 48
    {BUILTIN_INT, "GETCHECK", &intCells[41], nullptr, nullptr, nullptr, nullptr},  // 49
    {BUILTIN_INT, "SETCHECK", &intCells[42], nullptr, nullptr, nullptr, nullptr},  // 50
    {BUILTIN_INT, "SETSLIDER", &intCells[43], nullptr, nullptr, nullptr, nullptr},  // 51
    {BUILTIN_INT, "GETSLIDER", &intCells[44], nullptr, nullptr, nullptr, nullptr},  // 52
    {BUILTIN_INT, "FILL", &intCells[45], nullptr, nullptr, nullptr, nullptr},  // 53
    {BUILTIN_INT, "FILLDIR", &intCells[46], nullptr, nullptr, nullptr, nullptr},  // 54
    {BUILTIN_INT, "FILLFILES", &intCells[47], nullptr, nullptr, nullptr, nullptr},  // 55
    {BUILTIN_INT, "FILLTEXT", &intCells[48], nullptr, nullptr, nullptr, nullptr},  // 56
    {BUILTIN_INT, "SELECTED", &intCells[49], nullptr, nullptr, nullptr, nullptr},  // 57
    {BUILTIN_INT, "POSITION", &intCells[50], nullptr, nullptr, nullptr, nullptr},  // 58
    {BUILTIN_INT, "DRAW", &intCells[51], nullptr, nullptr, nullptr, nullptr},  // 59
    {BUILTIN_INT, "EDIT", &intCells[52], nullptr, nullptr, nullptr, nullptr},  // 60
    {BUILTIN_INT, "FREE", &intCells[53], nullptr, nullptr, nullptr, nullptr},  // 61
    {BUILTIN_INT, "GETTEXT", &intCells[54], nullptr, nullptr, nullptr, nullptr},  // 62
    {BUILTIN_INT, "KEY_START", &intCells[55], nullptr, nullptr, nullptr, nullptr},  // 63
    {BUILTIN_INT, "KEY_END", &intCells[56], nullptr, nullptr, nullptr, nullptr},  // 64
    {BUILTIN_INT, "KEY_MID", &intCells[57], nullptr, nullptr, nullptr, nullptr},  // 65
    {BUILTIN_INT, "LEFT", &intCells[58], nullptr, nullptr, nullptr, nullptr},  // 66
    {BUILTIN_INT, "RIGHT", &intCells[59], nullptr, nullptr, nullptr, nullptr},  // 67
    {BUILTIN_INT, "UP", &intCells[60], nullptr, nullptr, nullptr, nullptr},  // 68
    {BUILTIN_INT, "DOWN", &intCells[61], nullptr, nullptr, nullptr, nullptr},  // 69
    {BUILTIN_INT, "SPACE", &intCells[62], nullptr, nullptr, nullptr, nullptr},  // 70
    {BUILTIN_INT, "ESCAPE", &intCells[63], nullptr, nullptr, nullptr, nullptr},  // 71
    {BUILTIN_INT, "RETURN", &intCells[64], nullptr, nullptr, nullptr, nullptr},  // 72
    {BUILTIN_INT, "LSHIFT", &intCells[65], nullptr, nullptr, nullptr, nullptr},  // 73
    {BUILTIN_INT, "RSHIFT", &intCells[66], nullptr, nullptr, nullptr, nullptr},  // 74
    {BUILTIN_INT, "INSERT", &intCells[67], nullptr, nullptr, nullptr, nullptr},  // 75
    {BUILTIN_INT, "BACK", &intCells[68], nullptr, nullptr, nullptr, nullptr},  // 76
    {BUILTIN_INT, "HOME", &intCells[69], nullptr, nullptr, nullptr, nullptr},  // 77
    {BUILTIN_INT, "DELETE", &intCells[70], nullptr, nullptr, nullptr, nullptr},  // 78
    {BUILTIN_INT, "END", &intCells[71], nullptr, nullptr, nullptr, nullptr},  // 79
    {BUILTIN_INT, "PAGEUP", &intCells[72], nullptr, nullptr, nullptr, nullptr},  // 80
    {BUILTIN_INT, "PAGEDOWN", &intCells[73], nullptr, nullptr, nullptr, nullptr},  // 81
    {BUILTIN_INT, "TAB", &intCells[74], nullptr, nullptr, nullptr, nullptr},  // 82
    {BUILTIN_INT, "F1", &intCells[75], nullptr, nullptr, nullptr, nullptr},  // 83
    {BUILTIN_INT, "F2", &intCells[76], nullptr, nullptr, nullptr, nullptr},  // 84
    {BUILTIN_INT, "F3", &intCells[77], nullptr, nullptr, nullptr, nullptr},  // 85
    {BUILTIN_INT, "F4", &intCells[78], nullptr, nullptr, nullptr, nullptr},  // 86
    {BUILTIN_INT, "F5", &intCells[79], nullptr, nullptr, nullptr, nullptr},  // 87
    {BUILTIN_INT, "F6", &intCells[80], nullptr, nullptr, nullptr, nullptr},  // 88
    {BUILTIN_INT, "F7", &intCells[81], nullptr, nullptr, nullptr, nullptr},  // 89
    {BUILTIN_INT, "F8", &intCells[82], nullptr, nullptr, nullptr, nullptr},  // 90
    {BUILTIN_INT, "F9", &intCells[83], nullptr, nullptr, nullptr, nullptr},  // 91
    {BUILTIN_INT, "F0", &intCells[84], nullptr, nullptr, nullptr, nullptr},  // 92
    {BUILTIN_INT, "LCTRL", &intCells[85], nullptr, nullptr, nullptr, nullptr},  // 93
    {BUILTIN_INT, "RCTRL", &intCells[86], nullptr, nullptr, nullptr, nullptr},  // 94
    {BUILTIN_INT, "FUNCTION0", &intCells[87], nullptr, nullptr, nullptr, nullptr},  // 95
    {BUILTIN_INT, "FUNCTION1", &intCells[88], nullptr, nullptr, nullptr, nullptr},  // 96
    {BUILTIN_INT, "FUNCTION2", &intCells[89], nullptr, nullptr, nullptr, nullptr},  // 97
    {BUILTIN_INT, "FUNCTION4", &intCells[90], nullptr, nullptr, nullptr, nullptr},  // 98
    {BUILTIN_INT, "WHEEL", &intCells[91], nullptr, nullptr, nullptr, nullptr},  // 99
    {BUILTIN_INT, "MODULE", &intCells[92], nullptr, nullptr, nullptr, nullptr},  // 100
    {BUILTIN_INT, "ON", &intCells[93], nullptr, nullptr, nullptr, nullptr},  // 101
    {BUILTIN_INT, "OFF", &intCells[94], nullptr, nullptr, nullptr, nullptr},  // 102
    {BUILTIN_INT, "MULTIPLE", &intCells[95], nullptr, nullptr, nullptr, nullptr},  // 103
    {BUILTIN_INT, "KEY", &intCells[96], nullptr, nullptr, nullptr, nullptr},  // 104
    {BUILTIN_INT, "SPEED", &intCells[97], nullptr, nullptr, nullptr, nullptr},  // 105
    {BUILTIN_INT, "NBFRAMES", &intCells[98], nullptr, nullptr, nullptr, nullptr},  // 106
    {BUILTIN_INT, "PARAMETER1", &intCells[99], nullptr, nullptr, nullptr, nullptr},  // 107
    {BUILTIN_INT, "PARAMETER2", &intCells[100], nullptr, nullptr, nullptr, nullptr},  // 108
    {BUILTIN_INT, "PARAMETER3", &intCells[101], nullptr, nullptr, nullptr, nullptr},  // 109
    {BUILTIN_INT, "PARAMETER4", &intCells[102], nullptr, nullptr, nullptr, nullptr},  // 110
    {BUILTIN_INT, "LEVELORTHO", &intCells[103], nullptr, nullptr, nullptr, nullptr},  // 111
    {BUILTIN_INT, "DRAWENV", &intCells[104], nullptr, nullptr, nullptr, nullptr},  // 112
    {BUILTIN_INT, "CAMERA", &intCells[105], nullptr, nullptr, nullptr, nullptr},  // 113
    {BUILTIN_INT, "SHOWINFOS", &intCells[106], nullptr, nullptr, nullptr, nullptr},  // 114
    {BUILTIN_INT, "SHOWGRID", &intCells[107], nullptr, nullptr, nullptr, nullptr},  // 115
    {BUILTIN_INT, "EXECUTESCRIPT", &intCells[108], nullptr, nullptr, nullptr, nullptr},  // 116
    {BUILTIN_INT, "SINGLE", &intCells[109], nullptr, nullptr, nullptr, nullptr},  // 117
    {BUILTIN_INT, "LIGHTS", &intCells[110], nullptr, nullptr, nullptr, nullptr},  // 118
    {BUILTIN_INT, "OBJINFOS", &intCells[111], nullptr, nullptr, nullptr, nullptr},  // 119
    {BUILTIN_INT, "HIGHLIGHT", &intCells[112], nullptr, nullptr, nullptr, nullptr},  // 120
    {BUILTIN_INT, "GLOW", &intCells[113], nullptr, nullptr, nullptr, nullptr},  // 121
    {BUILTIN_INT, "TEXTURE_WHITE", &intCells[114], nullptr, nullptr, nullptr, nullptr},  // 122
    {BUILTIN_INT, "TEXTURE_LIGHT", &intCells[115], nullptr, nullptr, nullptr, nullptr},  // 123
    {BUILTIN_INT, "ALPHABETA_DEPTH", &intCells[116], nullptr, nullptr, nullptr, nullptr},  // 124
    {BUILTIN_INT, "ALPHABETA_COLOR", &intCells[117], nullptr, nullptr, nullptr, nullptr},  // 125
    {BUILTIN_INT, "ALPHABETA_NUMBER", &intCells[118], nullptr, nullptr, nullptr, nullptr},  // 126
    {BUILTIN_INT, "REC_DEPTH", &intCells[119], nullptr, nullptr, nullptr, nullptr},  // 127
    {BUILTIN_FLOAT, "TEST_UP", nullptr, &floatCells[6], nullptr, nullptr, nullptr},  // 128
    {BUILTIN_FLOAT, "TEST_DOWN", nullptr, &floatCells[7], nullptr, nullptr, nullptr},  // 129
    {BUILTIN_INT, "READ", &intCells[120], nullptr, nullptr, nullptr, nullptr},  // 130
    {BUILTIN_INT, "WRITE", &intCells[121], nullptr, nullptr, nullptr, nullptr},  // 131
    {BUILTIN_INT, "BASIC", &intCells[122], nullptr, nullptr, nullptr, nullptr},  // 132
    {BUILTIN_INT, "NOISE", &intCells[123], nullptr, nullptr, nullptr, nullptr},  // 133
    {BUILTIN_INT, "TEXTURE_NT2", &intCells[124], nullptr, nullptr, nullptr, nullptr},  // 134
    {BUILTIN_INT, "TEXTURE_NT", &intCells[125], nullptr, nullptr, nullptr, nullptr},  // 135
    {BUILTIN_INT, "TEXTURE_NTPLUSONE", &intCells[126], nullptr, nullptr, nullptr, nullptr},  // 136
    {BUILTIN_INT, "TEXTURE_NL", &intCells[127], nullptr, nullptr, nullptr, nullptr},  // 137
    {BUILTIN_INT, "TEXTURE_NLV", &intCells[128], nullptr, nullptr, nullptr, nullptr},  // 138
    {BUILTIN_INT, "TEXTURE_BUMP", &intCells[129], nullptr, nullptr, nullptr, nullptr},  // 139
    {BUILTIN_INT, "TEXTURE_BUMPPLUSONE", &intCells[130], nullptr, nullptr, nullptr, nullptr},  // 140
    {BUILTIN_INT, "TEXTURE_DISPLACE", &intCells[131], nullptr, nullptr, nullptr, nullptr},  // 141
    {BUILTIN_INT, "TEXTURE_HORIZON", &intCells[132], nullptr, nullptr, nullptr, nullptr},  // 142
    {BUILTIN_INT, "TEXTURE_0", &intCells[133], nullptr, nullptr, nullptr, nullptr},  // 143
    {BUILTIN_INT, "TEXTURE_1", &intCells[134], nullptr, nullptr, nullptr, nullptr},  // 144
    {BUILTIN_INT, "TEXTURE_2", &intCells[135], nullptr, nullptr, nullptr, nullptr},  // 145
    {BUILTIN_INT, "TEXTURE_3", &intCells[136], nullptr, nullptr, nullptr, nullptr},  // 146
    {BUILTIN_INT, "TEXTURE_4", &intCells[137], nullptr, nullptr, nullptr, nullptr},  // 147
    {BUILTIN_INT, "TEXTURE_5", &intCells[138], nullptr, nullptr, nullptr, nullptr},  // 148
    {BUILTIN_INT, "TEXTURE_6", &intCells[139], nullptr, nullptr, nullptr, nullptr},  // 149
    {BUILTIN_INT, "TEXTURE_7", &intCells[140], nullptr, nullptr, nullptr, nullptr},  // 150
    {BUILTIN_INT, "TEXTURE", &intCells[141], nullptr, nullptr, nullptr, nullptr},  // 151
    {BUILTIN_INT, "PRIMARY", &intCells[142], nullptr, nullptr, nullptr, nullptr},  // 152
    {BUILTIN_INT, "SECONDARY1", &intCells[143], nullptr, nullptr, nullptr, nullptr},  // 153
    {BUILTIN_INT, "SECONDARY2", &intCells[144], nullptr, nullptr, nullptr, nullptr},  // 154
    {BUILTIN_INT, "SECONDARY3", &intCells[145], nullptr, nullptr, nullptr, nullptr},  // 155
    {BUILTIN_INT, "SECONDARY4", &intCells[146], nullptr, nullptr, nullptr, nullptr},  // 156
    {BUILTIN_INT, "SECONDARY5", &intCells[147], nullptr, nullptr, nullptr, nullptr},  // 157
    {BUILTIN_INT, "SECONDARY6", &intCells[148], nullptr, nullptr, nullptr, nullptr},  // 158
    {BUILTIN_INT, "SECONDARY7", &intCells[149], nullptr, nullptr, nullptr, nullptr},  // 159
    {BUILTIN_INT, "SECONDARY8", &intCells[150], nullptr, nullptr, nullptr, nullptr},  // 160
    {BUILTIN_INT, "SECONDARY9", &intCells[151], nullptr, nullptr, nullptr, nullptr},  // 161
    {BUILTIN_INT, "SECONDARY10", &intCells[152], nullptr, nullptr, nullptr, nullptr},  // 162
    {BUILTIN_INT, "SECONDARY11", &intCells[153], nullptr, nullptr, nullptr, nullptr},  // 163
    {BUILTIN_INT, "SECONDARY12", &intCells[154], nullptr, nullptr, nullptr, nullptr},  // 164
    {BUILTIN_INT, "SECONDARY13", &intCells[155], nullptr, nullptr, nullptr, nullptr},  // 165
    {BUILTIN_INT, "SECONDARY14", &intCells[156], nullptr, nullptr, nullptr, nullptr},  // 166
    {BUILTIN_INT, "SECONDARY15", &intCells[157], nullptr, nullptr, nullptr, nullptr},  // 167
    {BUILTIN_INT, "SECONDARY16", &intCells[158], nullptr, nullptr, nullptr, nullptr},  // 168
    {BUILTIN_INT, "SECONDARY17", &intCells[159], nullptr, nullptr, nullptr, nullptr},  // 169
    {BUILTIN_INT, "SECONDARY18", &intCells[160], nullptr, nullptr, nullptr, nullptr},  // 170
    {BUILTIN_INT, "SECONDARY19", &intCells[161], nullptr, nullptr, nullptr, nullptr},  // 171
    {BUILTIN_INT, "SECONDARY20", &intCells[162], nullptr, nullptr, nullptr, nullptr},  // 172
    {BUILTIN_INT, "SECONDARY21", &intCells[163], nullptr, nullptr, nullptr, nullptr},  // 173
    {BUILTIN_INT, "NBWO", &intCells[164], nullptr, nullptr, nullptr, nullptr},  // 174
    {BUILTIN_INT, "NBWOADDED", &intCells[165], nullptr, nullptr, nullptr, nullptr},  // 175
    {BUILTIN_INT, "BLEND_ON", &intCells[166], nullptr, nullptr, nullptr, nullptr},  // 176
    {BUILTIN_INT, "BLEND_OFF", &intCells[167], nullptr, nullptr, nullptr, nullptr},  // 177
    {BUILTIN_INT, "BLEND_ADD", &intCells[168], nullptr, nullptr, nullptr, nullptr},  // 178
    {BUILTIN_INT, "BLEND_HIGH", &intCells[169], nullptr, nullptr, nullptr, nullptr},  // 179
    {BUILTIN_INT, "BLEND_COLOR", &intCells[170], nullptr, nullptr, nullptr, nullptr},  // 180
    {BUILTIN_INT, "MESH", &intCells[171], nullptr, nullptr, nullptr, nullptr},  // 181
    {BUILTIN_INT, "FULLMESH", &intCells[172], nullptr, nullptr, nullptr, nullptr},  // 182
    {BUILTIN_INT, "BOX", &intCells[173], nullptr, nullptr, nullptr, nullptr},  // 183
    {BUILTIN_INT, "SPHERE", &intCells[174], nullptr, nullptr, nullptr, nullptr},  // 184
    {BUILTIN_INT, "CYLINDER_X", &intCells[175], nullptr, nullptr, nullptr, nullptr},  // 185
    {BUILTIN_INT, "CYLINDER_Y", &intCells[176], nullptr, nullptr, nullptr, nullptr},  // 186
    {BUILTIN_INT, "CYLINDER_Z", &intCells[177], nullptr, nullptr, nullptr, nullptr},  // 187
    {BUILTIN_INT, "OPENGL", &intCells[178], nullptr, nullptr, nullptr, nullptr},  // 188
    {BUILTIN_INT, "DAYLIGHT", &intCells[179], nullptr, nullptr, nullptr, nullptr},  // 189
    {BUILTIN_INT, "HIGHQUALITY", &intCells[180], nullptr, nullptr, nullptr, nullptr},  // 190
    {BUILTIN_INT, "MEDIUMQUALITY", &intCells[181], nullptr, nullptr, nullptr, nullptr},  // 191
    {BUILTIN_INT, "LOWQUALITY", &intCells[182], nullptr, nullptr, nullptr, nullptr},  // 192
    {BUILTIN_INT, "SCALERENDER", &intCells[183], nullptr, nullptr, nullptr, nullptr},  // 193
    {BUILTIN_INT, "MAINSCENE", &intCells[184], nullptr, nullptr, nullptr, nullptr},  // 194
    {BUILTIN_INT, "ACTUALSCENE", &intCells[185], nullptr, nullptr, nullptr, nullptr},  // 195
    {BUILTIN_INT, "MESSAGE_ID", &intCells[186], nullptr, nullptr, nullptr, nullptr},  // 196
    {BUILTIN_INT, "MESSAGE_OPTION", &intCells[187], nullptr, nullptr, nullptr, nullptr},  // 197
    {BUILTIN_INT, "WATERBUMP", &intCells[95], nullptr, nullptr, nullptr, nullptr},  // 198
    {BUILTIN_INT, "ALTGR", &intCells[188], nullptr, nullptr, nullptr, nullptr},  // 199
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // Function rows. Trailing comment: the row index and, in brackets, the subsystem whose library
    // registers the row's handler.
    {BUILTIN_FUNCTION, "int resetTIMEDT()", nullptr, nullptr, pi0, nullptr, nullptr},  // 0 [21]
    {BUILTIN_FUNCTION, "int isiOSorAndroid()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1
    {BUILTIN_FUNCTION, "int isRecentPlatform()", nullptr, nullptr, pi1, nullptr, nullptr},  // 2 [21]
    {BUILTIN_FUNCTION, "int getGFLOPS()", nullptr, nullptr, pi2, nullptr, nullptr},  // 3 [21]
    {BUILTIN_FUNCTION, "int isRetina()", nullptr, nullptr, pi3, nullptr, nullptr},  // 4 [21]
    {BUILTIN_FUNCTION, "int isHighRes()", nullptr, nullptr, pi4, nullptr, nullptr},  // 5 [21]
    {BUILTIN_FUNCTION, "int isMacOSX()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 6
    {BUILTIN_FUNCTION, "int isWindows()", nullptr, nullptr, pi5, nullptr, nullptr},  // 7 [21]
    {BUILTIN_FUNCTION, "int isLinux()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 8
    {BUILTIN_FUNCTION, "int isWebASM()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 9
    {BUILTIN_FUNCTION, "int isGLES30()", nullptr, nullptr, pi5, nullptr, nullptr},  // 10 [21]
    {BUILTIN_FUNCTION, "int setGLES30HighPrecision(int toggle)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 11
    {BUILTIN_FUNCTION, "int setAlphaTest(int p)", nullptr, nullptr, pi6, nullptr, nullptr},  // 12 [13]
    {BUILTIN_FUNCTION, "int setAlphaBlending(int p)", nullptr, nullptr, pi7, nullptr, nullptr},  // 13 [13]
    {BUILTIN_FUNCTION, "int setZBuffer(int p)", nullptr, nullptr, pi8, nullptr, nullptr},  // 14 [13]
    {BUILTIN_FUNCTION, "int setCullOFF()", nullptr, nullptr, pi9, nullptr, nullptr},  // 15 [13]
    {BUILTIN_FUNCTION, "int setCCW()", nullptr, nullptr, pi10, nullptr, nullptr},  // 16 [13]
    {BUILTIN_FUNCTION, "int setCW()", nullptr, nullptr, pi11, nullptr, nullptr},  // 17 [13]
    {BUILTIN_FUNCTION, "int actualCloneCullOFF()", nullptr, nullptr, pi12, nullptr, nullptr},  // 18 [13]
    {BUILTIN_FUNCTION, "int actualCloneCullCCW()", nullptr, nullptr, pi13, nullptr, nullptr},  // 19 [13]
    {BUILTIN_FUNCTION, "int actualCloneCullCW()", nullptr, nullptr, pi14, nullptr, nullptr},  // 20 [13]
    {BUILTIN_FUNCTION, "int setRender(int p)", nullptr, nullptr, pi15, nullptr, nullptr},  // 21 [13]
    {BUILTIN_FUNCTION, "int setStencil(int p)", nullptr, nullptr, pi16, nullptr, nullptr},  // 22 [13]
    {BUILTIN_FUNCTION, "int clearStencil()", nullptr, nullptr, pi17, nullptr, nullptr},  // 23 [13]
    {BUILTIN_FUNCTION, "int clearZBuffer()", nullptr, nullptr, pi18, nullptr, nullptr},  // 24 [13]
    {BUILTIN_FUNCTION, "int clearRender()", nullptr, nullptr, pi19, nullptr, nullptr},  // 25 [13]
    {BUILTIN_FUNCTION, "int clearRenderRGBA(float r,float g,float b,float a)", nullptr, nullptr, pi20, nullptr, nullptr},  // 26 [13]
    {BUILTIN_FUNCTION, "int both()", nullptr, nullptr, pi21, nullptr, nullptr},  // 27 [13]
    {BUILTIN_FUNCTION, "int render()", nullptr, nullptr, pi22, nullptr, nullptr},  // 28 [13]
    {BUILTIN_FUNCTION, "int setZBias(int zbias)", nullptr, nullptr, pi23, nullptr, nullptr},  // 29 [13]
    {BUILTIN_FUNCTION, "int setMachineState(int onoff)", nullptr, nullptr, pi24, nullptr, nullptr},  // 30 [21]
    {BUILTIN_FUNCTION, "int flush()", nullptr, nullptr, pi25, nullptr, nullptr},  // 31 [21]
    {BUILTIN_FUNCTION, "int forceTreeStencilShadows(int onoff)", nullptr, nullptr, pi26, nullptr, nullptr},  // 32 [13]
    {BUILTIN_FUNCTION, "int setTexture(int stage,int nt)", nullptr, nullptr, pi27, nullptr, nullptr},  // 33 [13]
    {BUILTIN_FUNCTION, "int setTextureOff()", nullptr, nullptr, pi28, nullptr, nullptr},  // 34 [13]
    {BUILTIN_FUNCTION, "int setTextureFilter(int onoff)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 35
    {BUILTIN_FUNCTION, "int isGoogleVR()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 36
    {BUILTIN_FUNCTION, "int isGoogleVROnly()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 37
    {BUILTIN_FUNCTION, "int isVR()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 38
    {BUILTIN_FUNCTION, "int setVRSingleEyeDraw(char *_funcname)", nullptr, nullptr, pi29, nullptr, nullptr},  // 39 [13]
    {BUILTIN_FUNCTION, "int getVRDecal()", nullptr, nullptr, pi30, nullptr, nullptr},  // 40 [13]
    {BUILTIN_FUNCTION, "int getVREye()", nullptr, nullptr, pi31, nullptr, nullptr},  // 41 [13]
    {BUILTIN_FUNCTION, "int setDayNight(float night,float red)", nullptr, nullptr, pi32, nullptr, nullptr},  // 42 [13]
    {BUILTIN_FUNCTION, "int arrayShake(char * _svar,int nb,int pc)", nullptr, nullptr, pi33, nullptr, nullptr},  // 43 [21]
    {BUILTIN_FUNCTION, "int arrayMaxSort(char * _sinds,char * _svals,int nb)", nullptr, nullptr, pi34, nullptr, nullptr},  // 44 [21]
    {BUILTIN_FUNCTION, "int arrayMinSort(char * _sinds,char * _svals,int nb)", nullptr, nullptr, pi35, nullptr, nullptr},  // 45 [21]
    {BUILTIN_FUNCTION, "int setDistancePerspective(float d)", nullptr, nullptr, pi36, nullptr, nullptr},  // 46 [13]
    {BUILTIN_FUNCTION, "int toggleDrawVRHands(int draw)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 47
    {BUILTIN_FUNCTION, "int setVRScaling(float sc)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 48
    {BUILTIN_FUNCTION, "int setVRHandsScaling(float sc)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 49
    {BUILTIN_FUNCTION, "int getVRHandsPosition(int hand,int finger,vector pos)", nullptr, nullptr, pi37, nullptr, nullptr},  // 50 [13]
    {BUILTIN_FUNCTION, "int getVRHandsInfos(int hand,int finger)", nullptr, nullptr, pi38, nullptr, nullptr},  // 51 [13]
    {BUILTIN_FUNCTION, "int getVRHandMatrix(int hand,matrix m)", nullptr, nullptr, pi39, nullptr, nullptr},  // 52 [13]
    {BUILTIN_FUNCTION, "int getVRHandMatrixOrientation(int hand,matrix m)", nullptr, nullptr, pi40, nullptr, nullptr},  // 53 [13]
    {BUILTIN_FUNCTION, "int getVRHandEulers(int hand,vector v)", nullptr, nullptr, pi41, nullptr, nullptr},  // 54 [13]
    {BUILTIN_FUNCTION, "int focusXYZ(float x,float y,float z)", nullptr, nullptr, pi42, nullptr, nullptr},  // 55 [13]
    {BUILTIN_FUNCTION, "int followClone(float x,float y,float z)", nullptr, nullptr, pi43, nullptr, nullptr},  // 56 [13]
    {BUILTIN_FUNCTION, "int cameraAdded(int n)", nullptr, nullptr, pi44, nullptr, nullptr},  // 57 [13]
    {BUILTIN_FUNCTION, "int targetAdded(int n)", nullptr, nullptr, pi45, nullptr, nullptr},  // 58 [13]
    {BUILTIN_FUNCTION, "int cameraViewUpdate()", nullptr, nullptr, pi46, nullptr, nullptr},  // 59 [13]
    {BUILTIN_FUNCTION, "int camera(int xdep,int ydep,int zoom)", nullptr, nullptr, pi47, nullptr, nullptr},  // 60 [13]
    {BUILTIN_FUNCTION, "int cameraPosition(float theta,float phi,float zoom,float roll)", nullptr, nullptr, pi48, nullptr, nullptr},  // 61 [13]
    {BUILTIN_FUNCTION, "int setXYDep(int xdep,int ydep)", nullptr, nullptr, pi49, nullptr, nullptr},  // 62 [13]
    {BUILTIN_FUNCTION, "int setZoom(float zoom)", nullptr, nullptr, pi50, nullptr, nullptr},  // 63 [13]
    {BUILTIN_FUNCTION, "int getXCamera()", nullptr, nullptr, pi51, nullptr, nullptr},  // 64 [13]
    {BUILTIN_FUNCTION, "int getYCamera()", nullptr, nullptr, pi52, nullptr, nullptr},  // 65 [13]
    {BUILTIN_FUNCTION, "float getZoomCamera()", nullptr, nullptr, nullptr, pf53, nullptr},  // 66 [13]
    {BUILTIN_FUNCTION, "int mouseButton(int n)", nullptr, nullptr, pi54, nullptr, nullptr},  // 67 [21]
    {BUILTIN_FUNCTION, "int mouseButtonDoubleClic()", nullptr, nullptr, pi55, nullptr, nullptr},  // 68 [21]
    {BUILTIN_FUNCTION, "int mouseWheel()", nullptr, nullptr, pi56, nullptr, nullptr},  // 69 [21]
    {BUILTIN_FUNCTION, "int mouseOff(int n)", nullptr, nullptr, pi57, nullptr, nullptr},  // 70 [21]
    {BUILTIN_FUNCTION, "int xMouse()", nullptr, nullptr, pi58, nullptr, nullptr},  // 71 [21]
    {BUILTIN_FUNCTION, "int yMouse()", nullptr, nullptr, pi59, nullptr, nullptr},  // 72 [21]
    {BUILTIN_FUNCTION, "int hasGamePad()", nullptr, nullptr, pi60, nullptr, nullptr},  // 73 [21]
    {BUILTIN_FUNCTION, "int xVirtual()", nullptr, nullptr, pi61, nullptr, nullptr},  // 74 [13]
    {BUILTIN_FUNCTION, "int yVirtual()", nullptr, nullptr, pi62, nullptr, nullptr},  // 75 [13]
    {BUILTIN_FUNCTION, "int xRender()", nullptr, nullptr, pi63, nullptr, nullptr},  // 76 [21]
    {BUILTIN_FUNCTION, "int yRender()", nullptr, nullptr, pi64, nullptr, nullptr},  // 77 [21]
    {BUILTIN_FUNCTION, "int mouseCenter()", nullptr, nullptr, pi65, nullptr, nullptr},  // 78 [21]
    {BUILTIN_FUNCTION, "int mouseCursor(int onoff)", nullptr, nullptr, pi66, nullptr, nullptr},  // 79 [21]
    {BUILTIN_FUNCTION, "int number()", nullptr, nullptr, pi67, nullptr, nullptr},  // 80 [21]
    {BUILTIN_FUNCTION, "int alphaNum()", nullptr, nullptr, pi68, nullptr, nullptr},  // 81 [21]
    {BUILTIN_FUNCTION, "int keyState(int num)", nullptr, nullptr, pi69, nullptr, nullptr},  // 82 [21]
    {BUILTIN_FUNCTION, "int pad(int key)", nullptr, nullptr, pi70, nullptr, nullptr},  // 83 [21]
    {BUILTIN_FUNCTION, "int unPad(int key)", nullptr, nullptr, pi71, nullptr, nullptr},  // 84 [21]
    {BUILTIN_FUNCTION, "int gamerPad(int key)", nullptr, nullptr, pi72, nullptr, nullptr},  // 85 [21]
    {BUILTIN_FUNCTION, "int joystick(int btn)", nullptr, nullptr, pi73, nullptr, nullptr},  // 86 [21]
    {BUILTIN_FUNCTION, "int keyboardGet(int key)", nullptr, nullptr, pi74, nullptr, nullptr},  // 87 [21]
    {BUILTIN_FUNCTION, "int keyboardSet(int key,int value)", nullptr, nullptr, pi75, nullptr, nullptr},  // 88 [21]
    {BUILTIN_FUNCTION, "int isKeyDown()", nullptr, nullptr, pi76, nullptr, nullptr},  // 89 [21]
    {BUILTIN_FUNCTION, "int isKeyEdit()", nullptr, nullptr, pi77, nullptr, nullptr},  // 90 [21]
    {BUILTIN_FUNCTION, "int keyRelease()", nullptr, nullptr, pi78, nullptr, nullptr},  // 91 [21]
    {BUILTIN_FUNCTION, "int toggleVirtualKeyboard(int onoff)", nullptr, nullptr, pi79, nullptr, nullptr},  // 92 [21]
    {BUILTIN_FUNCTION, "int doVirtualKeyboard(int onoff)", nullptr, nullptr, pi80, nullptr, nullptr},  // 93 [21]
    {BUILTIN_FUNCTION, "int Pad(int key)", nullptr, nullptr, pi70, nullptr, nullptr},  // 94 [21]
    {BUILTIN_FUNCTION, "int FocusXYZ(float x,float y,float z)", nullptr, nullptr, pi81, nullptr, nullptr},  // 95 [13]
    {BUILTIN_FUNCTION, "int FollowClone(float x,float y,float z)", nullptr, nullptr, pi43, nullptr, nullptr},  // 96 [13]
    {BUILTIN_FUNCTION, "int MouseButton(int n)", nullptr, nullptr, pi54, nullptr, nullptr},  // 97 [21]
    {BUILTIN_FUNCTION, "int MouseOff(int n)", nullptr, nullptr, pi57, nullptr, nullptr},  // 98 [21]
    {BUILTIN_FUNCTION, "int goldSynchroParams(int val1,int val2)", nullptr, nullptr, pi82, nullptr, nullptr},  // 99 [21]
    {BUILTIN_FUNCTION, "int goldSynchro()", nullptr, nullptr, pi83, nullptr, nullptr},  // 100 [21]
    {BUILTIN_FUNCTION, "int goldSynchroCord1()", nullptr, nullptr, pi84, nullptr, nullptr},  // 101 [21]
    {BUILTIN_FUNCTION, "int goldSynchroCord2()", nullptr, nullptr, pi85, nullptr, nullptr},  // 102 [21]
    {BUILTIN_FUNCTION, "int goldSynchroCord3()", nullptr, nullptr, pi86, nullptr, nullptr},  // 103 [21]
    {BUILTIN_FUNCTION, "int goldSynchroCord4()", nullptr, nullptr, pi87, nullptr, nullptr},  // 104 [21]
    {BUILTIN_FUNCTION, "int goldSynchroCord5()", nullptr, nullptr, pi88, nullptr, nullptr},  // 105 [21]
    {BUILTIN_FUNCTION, "int goldSynchroBeat()", nullptr, nullptr, pi89, nullptr, nullptr},  // 106 [21]
    {BUILTIN_FUNCTION, "int goldSynchroBeatTime()", nullptr, nullptr, pi90, nullptr, nullptr},  // 107 [21]
    {BUILTIN_FUNCTION, "float goldSynchroOsc()", nullptr, nullptr, nullptr, pf91, nullptr},  // 108 [21]
    {BUILTIN_FUNCTION, "int getTrackPattern()", nullptr, nullptr, pi92, nullptr, nullptr},  // 109 [21]
    {BUILTIN_FUNCTION, "int getTrackRow()", nullptr, nullptr, pi93, nullptr, nullptr},  // 110 [21]
    {BUILTIN_FUNCTION, "int ShaderSampleBumpy(float nz)", nullptr, nullptr, pi94, nullptr, nullptr},  // 111 [13]
    {BUILTIN_FUNCTION, "int FSRShader(int level,int onoff)", nullptr, nullptr, pi95, nullptr, nullptr},  // 112 [13]
    {BUILTIN_FUNCTION, "int FSRShaderSharpness(float shrp)", nullptr, nullptr, pi96, nullptr, nullptr},  // 113 [13]
    {BUILTIN_FUNCTION, "int createShader(int n,char *_filename)", nullptr, nullptr, pi97, nullptr, nullptr},  // 114 [13]
    {BUILTIN_FUNCTION, "int createShaderNormal(int n,char *_filename)", nullptr, nullptr, pi98, nullptr, nullptr},  // 115 [13]
    {BUILTIN_FUNCTION, "int createShaderMorph(int n,char *_filename)", nullptr, nullptr, pi99, nullptr, nullptr},  // 116 [13]
    {BUILTIN_FUNCTION, "int createShaderTree(int n,char *_filename)", nullptr, nullptr, pi100, nullptr, nullptr},  // 117 [13]
    {BUILTIN_FUNCTION, "int createShaderQuads(int n,char *_filename)", nullptr, nullptr, pi101, nullptr, nullptr},  // 118 [13]
    {BUILTIN_FUNCTION, "int createShaderFromString(int n,char *_script)", nullptr, nullptr, pi102, nullptr, nullptr},  // 119 [13]
    {BUILTIN_FUNCTION, "int createShaderFromStringNormal(int n,char *_script)", nullptr, nullptr, pi103, nullptr, nullptr},  // 120 [13]
    {BUILTIN_FUNCTION, "int createShaderFromStringMorph(int n,char *_script)", nullptr, nullptr, pi104, nullptr, nullptr},  // 121 [13]
    {BUILTIN_FUNCTION, "int createShaderFromStringTree(int n,char *_script)", nullptr, nullptr, pi105, nullptr, nullptr},  // 122 [13]
    {BUILTIN_FUNCTION, "int createShaderFromStringQuads(int n,char *_script)", nullptr, nullptr, pi106, nullptr, nullptr},  // 123 [13]
    {BUILTIN_FUNCTION, "int freeShader(int n)", nullptr, nullptr, pi107, nullptr, nullptr},  // 124 [13]
    {BUILTIN_FUNCTION, "int freeAllShaders()", nullptr, nullptr, pi108, nullptr, nullptr},  // 125 [13]
    {BUILTIN_FUNCTION, "int setShaderReference(int ref,int shd)", nullptr, nullptr, pi109, nullptr, nullptr},  // 126 [13]
    {BUILTIN_FUNCTION, "int restoreShaderReference(int ref)", nullptr, nullptr, pi110, nullptr, nullptr},  // 127 [13]
    {BUILTIN_FUNCTION, "int resetWorldShaderContext(int n)", nullptr, nullptr, pi111, nullptr, nullptr},  // 128 [13]
    {BUILTIN_FUNCTION, "int resetAddedShaderContext(int n)", nullptr, nullptr, pi112, nullptr, nullptr},  // 129 [13]
    {BUILTIN_FUNCTION, "int resetMaterialShaderContext(int n)", nullptr, nullptr, pi113, nullptr, nullptr},  // 130 [13]
    {BUILTIN_FUNCTION, "int setShadowMapSizeVarName(char * _name)", nullptr, nullptr, pi114, nullptr, nullptr},  // 131 [13]
    {BUILTIN_FUNCTION, "int getShadowMapOne()", nullptr, nullptr, pi115, nullptr, nullptr},  // 132 [13]
    {BUILTIN_FUNCTION, "int getShadowMapFourty()", nullptr, nullptr, pi116, nullptr, nullptr},  // 133 [13]
    {BUILTIN_FUNCTION, "int setWorldVSParam(int wo,float x,float y,float z,float w)", nullptr, nullptr, pi117, nullptr, nullptr},  // 134 [13]
    {BUILTIN_FUNCTION, "int setAddedVSParam(int wo,float x,float y,float z,float w)", nullptr, nullptr, pi118, nullptr, nullptr},  // 135 [13]
    {BUILTIN_FUNCTION, "int setWorldPSParam(int wo,float x,float y,float z,float w)", nullptr, nullptr, pi119, nullptr, nullptr},  // 136 [13]
    {BUILTIN_FUNCTION, "int setAddedPSParam(int wo,float x,float y,float z,float w)", nullptr, nullptr, pi120, nullptr, nullptr},  // 137 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextZBuffer(int wo,int shd)", nullptr, nullptr, pi121, nullptr, nullptr},  // 138 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextZBuffer(int wo,int shd)", nullptr, nullptr, pi122, nullptr, nullptr},  // 139 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextZBufferMapping(int wo,int shd)", nullptr, nullptr, pi123, nullptr, nullptr},  // 140 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextZBufferMapping(int wo,int shd)", nullptr, nullptr, pi124, nullptr, nullptr},  // 141 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextEdgesDG(int wo,int shd)", nullptr, nullptr, pi125, nullptr, nullptr},  // 142 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextAmbient(int wo,int shd)", nullptr, nullptr, pi126, nullptr, nullptr},  // 143 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextAmbientNull(int wo)", nullptr, nullptr, pi127, nullptr, nullptr},  // 144 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLightSpotMapping(int wo,int shd)", nullptr, nullptr, pi128, nullptr, nullptr},  // 145 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLight(int wo,int shd)", nullptr, nullptr, pi129, nullptr, nullptr},  // 146 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextDaylight(int wo,int shd)", nullptr, nullptr, pi130, nullptr, nullptr},  // 147 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLightAndAmbient(int wo,int shd)", nullptr, nullptr, pi131, nullptr, nullptr},  // 148 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLightShadowOne(int wo,int shd)", nullptr, nullptr, pi132, nullptr, nullptr},  // 149 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLightShadowFourty(int wo,int shd)", nullptr, nullptr, pi133, nullptr, nullptr},  // 150 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLightShadowSpotlight(int wo,int shd)", nullptr, nullptr, pi134, nullptr, nullptr},  // 151 [13]
    {BUILTIN_FUNCTION, "int setWorldShaderContextLightShadowSpot(int wo,int shd)", nullptr, nullptr, pi135, nullptr, nullptr},  // 152 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextAmbient(int wo,int shd)", nullptr, nullptr, pi136, nullptr, nullptr},  // 153 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextAmbientNull(int wo)", nullptr, nullptr, pi137, nullptr, nullptr},  // 154 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLightSpotMapping(int wo,int shd)", nullptr, nullptr, pi138, nullptr, nullptr},  // 155 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLight(int wo,int shd)", nullptr, nullptr, pi139, nullptr, nullptr},  // 156 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextDaylight(int wo,int shd)", nullptr, nullptr, pi140, nullptr, nullptr},  // 157 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLightAndAmbient(int wo,int shd)", nullptr, nullptr, pi141, nullptr, nullptr},  // 158 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLightShadowOne(int wo,int shd)", nullptr, nullptr, pi142, nullptr, nullptr},  // 159 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLightShadowFourty(int wo,int shd)", nullptr, nullptr, pi143, nullptr, nullptr},  // 160 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLightShadowSpotlight(int wo,int shd)", nullptr, nullptr, pi144, nullptr, nullptr},  // 161 [13]
    {BUILTIN_FUNCTION, "int setAddedShaderContextLightShadowSpot(int wo,int shd)", nullptr, nullptr, pi145, nullptr, nullptr},  // 162 [13]
    {BUILTIN_FUNCTION, "int resetMaterialShaderContext(int wo)", nullptr, nullptr, pi146, nullptr, nullptr},  // 163 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextAmbient(int wo,int shd)", nullptr, nullptr, pi147, nullptr, nullptr},  // 164 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLightSpotMapping(int wo,int shd)", nullptr, nullptr, pi148, nullptr, nullptr},  // 165 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLight(int wo,int shd)", nullptr, nullptr, pi149, nullptr, nullptr},  // 166 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextDaylight(int wo,int shd)", nullptr, nullptr, pi150, nullptr, nullptr},  // 167 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLightAndAmbient(int wo,int shd)", nullptr, nullptr, pi151, nullptr, nullptr},  // 168 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLightShadowOne(int wo,int shd)", nullptr, nullptr, pi152, nullptr, nullptr},  // 169 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLightShadowFourty(int wo,int shd)", nullptr, nullptr, pi153, nullptr, nullptr},  // 170 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLightShadowSpotlight(int wo,int shd)", nullptr, nullptr, pi154, nullptr, nullptr},  // 171 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextLightShadowSpot(int wo,int shd)", nullptr, nullptr, pi155, nullptr, nullptr},  // 172 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextZBuffer(int m,int shd)", nullptr, nullptr, pi156, nullptr, nullptr},  // 173 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextEdgesDG(int m,int shd)", nullptr, nullptr, pi157, nullptr, nullptr},  // 174 [13]
    {BUILTIN_FUNCTION, "int setMaterialShaderContextZBufferMapping(int m,int shd)", nullptr, nullptr, pi158, nullptr, nullptr},  // 175 [13]
    {BUILTIN_FUNCTION, "int setReflectionParameterAll(int wo,int nb,float step)", nullptr, nullptr, pi159, nullptr, nullptr},  // 176 [13]
    {BUILTIN_FUNCTION, "int setReflectionParameter(int wo,int p,int nb,float step)", nullptr, nullptr, pi160, nullptr, nullptr},  // 177 [13]
    {BUILTIN_FUNCTION, "int setQuadFlip(int toggle)", nullptr, nullptr, pi161, nullptr, nullptr},  // 178 [13]
    {BUILTIN_FUNCTION, "int setQuadShader(int n)", nullptr, nullptr, pi162, nullptr, nullptr},  // 179 [13]
    {BUILTIN_FUNCTION, "int resetQuadShader()", nullptr, nullptr, pi163, nullptr, nullptr},  // 180 [13]
    {BUILTIN_FUNCTION, "int setShaderTexture(int ns,char * _name,int nt)", nullptr, nullptr, pi164, nullptr, nullptr},  // 181 [13]
    {BUILTIN_FUNCTION, "int setVertexShaderTexture(int ns,char * _name,int nt)", nullptr, nullptr, pi165, nullptr, nullptr},  // 182 [13]
    {BUILTIN_FUNCTION, "int setShaderTextureShadowMap(int ns,char * _name)", nullptr, nullptr, pi166, nullptr, nullptr},  // 183 [13]
    {BUILTIN_FUNCTION, "int activatePublicVariables(int onoff)", nullptr, nullptr, pi167, nullptr, nullptr},  // 184 [21]
    {BUILTIN_FUNCTION, "int setPublicInt(char *_name)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 185
    {BUILTIN_FUNCTION, "int setPublicFloat(char *_name)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 186
    {BUILTIN_FUNCTION, "int setPublicVector(char *_name)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 187
    {BUILTIN_FUNCTION, "int setFloatPublic(int n,char * _name,float f)", nullptr, nullptr, pi168, nullptr, nullptr},  // 188 [21]
    {BUILTIN_FUNCTION, "int setVectorPublic(int n,char *_name,vector v)", nullptr, nullptr, pi169, nullptr, nullptr},  // 189 [21]
    {BUILTIN_FUNCTION, "int setVectorXYZPublic(int n,char *_name,float x,float y,float z)", nullptr, nullptr, pi170, nullptr, nullptr},  // 190 [21]
    {BUILTIN_FUNCTION, "int setVectorXYZWPublic(int n,char *_name,float x,float y,float z,float w)", nullptr, nullptr, pi171, nullptr, nullptr},  // 191 [21]
    {BUILTIN_FUNCTION, "int setFloat(int n,char * _name,float f)", nullptr, nullptr, pi172, nullptr, nullptr},  // 192 [21]
    {BUILTIN_FUNCTION, "int setVector(int n,char *_name,vector v)", nullptr, nullptr, pi173, nullptr, nullptr},  // 193 [21]
    {BUILTIN_FUNCTION, "int setVectorXYZ(int n,char *_name,float x,float y,float z)", nullptr, nullptr, pi174, nullptr, nullptr},  // 194 [21]
    {BUILTIN_FUNCTION, "int setVectorXYZW(int n,char *_name,float x,float y,float z,float w)", nullptr, nullptr, pi175, nullptr, nullptr},  // 195 [21]
    {BUILTIN_FUNCTION, "int setDynamicLightParams(int ns,vector pos,vector color,float attenuation,float range)", nullptr, nullptr, pi176, nullptr, nullptr},  // 196 [13]
    {BUILTIN_FUNCTION, "int setDynamicLightParamsNames(int ns,char * _slight,vector pos,char * _scol,vector color,char * _satt,float att,char * _srange,float range)", nullptr, nullptr, pi177, nullptr, nullptr},  // 197 [13]
    {BUILTIN_FUNCTION, "int setMatrix(int n,char *_name,matrix m)", nullptr, nullptr, pi178, nullptr, nullptr},  // 198 [21]
    {BUILTIN_FUNCTION, "int setArrayVector(int n,char *_name,int index,vector v)", nullptr, nullptr, pi179, nullptr, nullptr},  // 199 [21]
    {BUILTIN_FUNCTION, "int setArrayMatrix(int n,char *_name,int index,vector v)", nullptr, nullptr, pi180, nullptr, nullptr},  // 200 [21]
    {BUILTIN_FUNCTION, "int setWorldViewProj(int n,char *_name)", nullptr, nullptr, pi181, nullptr, nullptr},  // 201 [13]
    {BUILTIN_FUNCTION, "int setWorld(int n,char *_name)", nullptr, nullptr, pi182, nullptr, nullptr},  // 202 [13]
    {BUILTIN_FUNCTION, "int setViewProj(int n,char *_name)", nullptr, nullptr, pi183, nullptr, nullptr},  // 203 [13]
    {BUILTIN_FUNCTION, "int setViewProjTex(int n,char *_name)", nullptr, nullptr, pi184, nullptr, nullptr},  // 204 [13]
    {BUILTIN_FUNCTION, "int setView(int n,char *_name)", nullptr, nullptr, pi185, nullptr, nullptr},  // 205 [13]
    {BUILTIN_FUNCTION, "int setInverseView(int n,char *_name)", nullptr, nullptr, pi186, nullptr, nullptr},  // 206 [13]
    {BUILTIN_FUNCTION, "int setInverseViewProj(int n,char *_name)", nullptr, nullptr, pi187, nullptr, nullptr},  // 207 [13]
    {BUILTIN_FUNCTION, "int setViewport(int n,char *_name)", nullptr, nullptr, pi188, nullptr, nullptr},  // 208 [13]
    {BUILTIN_FUNCTION, "int setReflection(int n,char *_name)", nullptr, nullptr, pi189, nullptr, nullptr},  // 209 [13]
    {BUILTIN_FUNCTION, "int setProcessReflection(int n,char *_name)", nullptr, nullptr, pi190, nullptr, nullptr},  // 210 [13]
    {BUILTIN_FUNCTION, "int setAspect(int n,char *_name)", nullptr, nullptr, pi191, nullptr, nullptr},  // 211 [13]
    {BUILTIN_FUNCTION, "int setOrthoProj(int n,char *_name)", nullptr, nullptr, pi192, nullptr, nullptr},  // 212 [13]
    {BUILTIN_FUNCTION, "int setCameraTarget(vector c,vector t,float roll)", nullptr, nullptr, pi193, nullptr, nullptr},  // 213 [13]
    {BUILTIN_FUNCTION, "int getMatrixCameraTarget(vector c,vector t,float roll,matrix m)", nullptr, nullptr, pi194, nullptr, nullptr},  // 214 [21]
    {BUILTIN_FUNCTION, "int setCameraTargetView()", nullptr, nullptr, pi195, nullptr, nullptr},  // 215 [13]
    {BUILTIN_FUNCTION, "int setMatrixWorldId()", nullptr, nullptr, pi196, nullptr, nullptr},  // 216 [13]
    {BUILTIN_FUNCTION, "int setProjection()", nullptr, nullptr, pi197, nullptr, nullptr},  // 217 [13]
    {BUILTIN_FUNCTION, "int setProjectionXY(int w,int h)", nullptr, nullptr, pi198, nullptr, nullptr},  // 218 [13]
    {BUILTIN_FUNCTION, "int setOrthoProjection(float sx,float sy)", nullptr, nullptr, pi199, nullptr, nullptr},  // 219 [13]
    {BUILTIN_FUNCTION, "int setAssociation(int n,char *_name,int affect)", nullptr, nullptr, pi200, nullptr, nullptr},  // 220 [21]
    {BUILTIN_FUNCTION, "int setNewAssociation(int n)", nullptr, nullptr, pi201, nullptr, nullptr},  // 221 [21]
    {BUILTIN_FUNCTION, "float getDesktopScale()", nullptr, nullptr, nullptr, pf202, nullptr},  // 222 [21]
    {BUILTIN_FUNCTION, "float getScreenScale()", nullptr, nullptr, nullptr, pf203, nullptr},  // 223 [21]
    {BUILTIN_FUNCTION, "int getSurfaceSize(int surf)", nullptr, nullptr, pi204, nullptr, nullptr},  // 224 [13]
    {BUILTIN_FUNCTION, "float getScreenInches()", nullptr, nullptr, nullptr, pf205, nullptr},  // 225 [21]
    {BUILTIN_FUNCTION, "float getScreenDPI()", nullptr, nullptr, nullptr, pf206, nullptr},  // 226 [21]
    {BUILTIN_FUNCTION, "int getScreenX()", nullptr, nullptr, pi207, nullptr, nullptr},  // 227 [21]
    {BUILTIN_FUNCTION, "int getScreenY()", nullptr, nullptr, pi208, nullptr, nullptr},  // 228 [21]
    {BUILTIN_FUNCTION, "int getScreenWidth()", nullptr, nullptr, pi209, nullptr, nullptr},  // 229 [21]
    {BUILTIN_FUNCTION, "int getScreenHeight()", nullptr, nullptr, pi210, nullptr, nullptr},  // 230 [21]
    {BUILTIN_FUNCTION, "int renderVRGetWidth()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 231
    {BUILTIN_FUNCTION, "int renderVRGetHeight()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 232
    {BUILTIN_FUNCTION, "float getQ()", nullptr, nullptr, nullptr, pf211, nullptr},  // 233 [21]
    {BUILTIN_FUNCTION, "int inverseMatrix(matrix m)", nullptr, nullptr, pi212, nullptr, nullptr},  // 234 [21]
    {BUILTIN_FUNCTION, "int tranposeMatrix(matrix m)", nullptr, nullptr, pi213, nullptr, nullptr},  // 235 [21]
    {BUILTIN_FUNCTION, "int inverse3x3Matrix(matrix m)", nullptr, nullptr, pi214, nullptr, nullptr},  // 236 [21]
    {BUILTIN_FUNCTION, "int getView(matrix m)", nullptr, nullptr, pi215, nullptr, nullptr},  // 237 [13]
    {BUILTIN_FUNCTION, "int getProjection(matrix m)", nullptr, nullptr, pi216, nullptr, nullptr},  // 238 [21]
    {BUILTIN_FUNCTION, "int getViewport(matrix m)", nullptr, nullptr, pi217, nullptr, nullptr},  // 239 [13]
    {BUILTIN_FUNCTION, "int shadowMatrixProjection(vector base,matrix result)", nullptr, nullptr, pi218, nullptr, nullptr},  // 240 [13]
    {BUILTIN_FUNCTION, "int planeMatrixProjection(vector base,float a,float b,float c,float d,matrix result)", nullptr, nullptr, pi219, nullptr, nullptr},  // 241 [13]
    {BUILTIN_FUNCTION, "int frustumMatrixProjection(matrix result)", nullptr, nullptr, pi220, nullptr, nullptr},  // 242 [13]
    {BUILTIN_FUNCTION, "int getLightWorld(int wld,int nl)", nullptr, nullptr, pi221, nullptr, nullptr},  // 243 [13]
    {BUILTIN_FUNCTION, "int getLightAdded(int add,int nl)", nullptr, nullptr, pi222, nullptr, nullptr},  // 244 [13]
    {BUILTIN_FUNCTION, "float sup(float f,float s)", nullptr, nullptr, nullptr, pf223, nullptr},  // 245 [21]
    {BUILTIN_FUNCTION, "float inf(float f,float s)", nullptr, nullptr, nullptr, pf224, nullptr},  // 246 [21]
    {BUILTIN_FUNCTION, "float interval(float f,float a,float b)", nullptr, nullptr, nullptr, pf225, nullptr},  // 247 [21]
    {BUILTIN_FUNCTION, "float tanh(float f)", nullptr, nullptr, nullptr, pf226, nullptr},  // 248 [21]
    {BUILTIN_FUNCTION, "float sinh(float f)", nullptr, nullptr, nullptr, pf227, nullptr},  // 249 [21]
    {BUILTIN_FUNCTION, "float cosh(float f)", nullptr, nullptr, nullptr, pf228, nullptr},  // 250 [21]
    {BUILTIN_FUNCTION, "float modf(float f,float m)", nullptr, nullptr, nullptr, pf229, nullptr},  // 251 [21]
    {BUILTIN_FUNCTION, "float fact(float f)", nullptr, nullptr, nullptr, pf230, nullptr},  // 252 [21]
    {BUILTIN_FUNCTION, "float exp(float f)", nullptr, nullptr, nullptr, pf231, nullptr},  // 253 [21]
    {BUILTIN_FUNCTION, "float log(float f)", nullptr, nullptr, nullptr, pf232, nullptr},  // 254 [21]
    {BUILTIN_FUNCTION, "float acos(float f)", nullptr, nullptr, nullptr, pf233, nullptr},  // 255 [21]
    {BUILTIN_FUNCTION, "float asin(float f)", nullptr, nullptr, nullptr, pf234, nullptr},  // 256 [21]
    {BUILTIN_FUNCTION, "float atan(float f)", nullptr, nullptr, nullptr, pf235, nullptr},  // 257 [21]
    {BUILTIN_FUNCTION, "float atan2(float x,float y)", nullptr, nullptr, nullptr, pf236, nullptr},  // 258 [21]
    {BUILTIN_FUNCTION, "float floor(float f)", nullptr, nullptr, nullptr, pf237, nullptr},  // 259 [21]
    {BUILTIN_FUNCTION, "float round(float f)", nullptr, nullptr, nullptr, pf238, nullptr},  // 260 [21]
    {BUILTIN_FUNCTION, "float fract(float f)", nullptr, nullptr, nullptr, pf239, nullptr},  // 261 [21]
    {BUILTIN_FUNCTION, "float pow(float f,float e)", nullptr, nullptr, nullptr, pf240, nullptr},  // 262 [21]
    {BUILTIN_FUNCTION, "float inv(float f)", nullptr, nullptr, nullptr, pf241, nullptr},  // 263 [21]
    {BUILTIN_FUNCTION, "float square(float f)", nullptr, nullptr, nullptr, pf242, nullptr},  // 264 [21]
    {BUILTIN_FUNCTION, "float triangular(float f)", nullptr, nullptr, nullptr, pf243, nullptr},  // 265 [21]
    {BUILTIN_FUNCTION, "float Added(float x,float y,float z,int n)", nullptr, nullptr, nullptr, pf244, nullptr},  // 266 [17]
    {BUILTIN_FUNCTION, "float Scene(float x,float y,float z)", nullptr, nullptr, nullptr, pf245, nullptr},  // 267 [17]
    {BUILTIN_FUNCTION, "float World(float x,float y,float z,int n)", nullptr, nullptr, nullptr, pf246, nullptr},  // 268 [17]
    {BUILTIN_FUNCTION, "float dirac(float f,float offset,float len)", nullptr, nullptr, nullptr, pf247, nullptr},  // 269 [21]
    {BUILTIN_FUNCTION, "int setReflectionEffectDetails(int param)", nullptr, nullptr, pi248, nullptr, nullptr},  // 270 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectLevel(float s)", nullptr, nullptr, pi249, nullptr, nullptr},  // 271 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectLOD(int onoff)", nullptr, nullptr, pi250, nullptr, nullptr},  // 272 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectScaling(int onoff)", nullptr, nullptr, pi251, nullptr, nullptr},  // 273 [13]
    {BUILTIN_FUNCTION, "int setWaterEffect(int onoff)", nullptr, nullptr, pi252, nullptr, nullptr},  // 274 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectDetails(int level)", nullptr, nullptr, pi253, nullptr, nullptr},  // 275 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectAspect(float scx,float scy)", nullptr, nullptr, pi254, nullptr, nullptr},  // 276 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectReset()", nullptr, nullptr, pi255, nullptr, nullptr},  // 277 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectWave(float x,float y)", nullptr, nullptr, pi256, nullptr, nullptr},  // 278 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectMove(float x,float y)", nullptr, nullptr, pi257, nullptr, nullptr},  // 279 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectSpeed(float x,float y,float z)", nullptr, nullptr, pi258, nullptr, nullptr},  // 280 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectHypnosis(float acc)", nullptr, nullptr, pi259, nullptr, nullptr},  // 281 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectSpeedSecond(float x,float y,float z)", nullptr, nullptr, pi260, nullptr, nullptr},  // 282 [13]
    {BUILTIN_FUNCTION, "int setWaterEffectHypnosisSecond(float acc)", nullptr, nullptr, pi261, nullptr, nullptr},  // 283 [13]
    {BUILTIN_FUNCTION, "int setDayLightSpot(int onoff)", nullptr, nullptr, pi262, nullptr, nullptr},  // 284 [13]
    {BUILTIN_FUNCTION, "int setDayLightScale(float scale)", nullptr, nullptr, pi263, nullptr, nullptr},  // 285 [13]
    {BUILTIN_FUNCTION, "int activateFourtyProbe(int snd)", nullptr, nullptr, pi264, nullptr, nullptr},  // 286 [13]
    {BUILTIN_FUNCTION, "int freeObsoleteDataTexture(int nt)", nullptr, nullptr, pi265, nullptr, nullptr},  // 287 [13]
    {BUILTIN_FUNCTION, "int renderAddedToTexture(int wo,vector cam,vector tgt,char * _buf,int w,int h,int bound)", nullptr, nullptr, pi266, nullptr, nullptr},  // 288 [13]
    {BUILTIN_FUNCTION, "int getDataSecondary(int ns,char * _buffer)", nullptr, nullptr, pi267, nullptr, nullptr},  // 289 [13]
    {BUILTIN_FUNCTION, "int initProbe(int basesize)", nullptr, nullptr, pi268, nullptr, nullptr},  // 290 [13]
    {BUILTIN_FUNCTION, "int freeProbe()", nullptr, nullptr, pi269, nullptr, nullptr},  // 291 [13]
    {BUILTIN_FUNCTION, "int setDataSecondaryToProbe(int ns,int x,int y,int flipx,int flipy)", nullptr, nullptr, pi270, nullptr, nullptr},  // 292 [13]
    {BUILTIN_FUNCTION, "int createEnvMapFromProbe(int size,char * _buffer)", nullptr, nullptr, pi271, nullptr, nullptr},  // 293 [13]
    {BUILTIN_FUNCTION, "int createEnvMapFromProbeFlip(int size,char * _buffer)", nullptr, nullptr, pi272, nullptr, nullptr},  // 294 [13]
    {BUILTIN_FUNCTION, "int modifyTextureWithProbe(int nt,vector p)", nullptr, nullptr, pi273, nullptr, nullptr},  // 295 [13]
    {BUILTIN_FUNCTION, "int createTextureWithProbe(vector p)", nullptr, nullptr, pi274, nullptr, nullptr},  // 296 [13]
    {BUILTIN_FUNCTION, "int modifyTextureWithReflection(int nt,vector p,vector N)", nullptr, nullptr, pi275, nullptr, nullptr},  // 297 [13]
    {BUILTIN_FUNCTION, "int createTextureWithReflection(vector p,vector N)", nullptr, nullptr, pi276, nullptr, nullptr},  // 298 [13]
    {BUILTIN_FUNCTION, "int realtimeSecondaryProbe(int surfto,int surf,vector pos)", nullptr, nullptr, pi277, nullptr, nullptr},  // 299 [13]
    {BUILTIN_FUNCTION, "int realtimeSecondaryProbeOwner(int surfto,int surf,vector pos,char * _sfn)", nullptr, nullptr, pi278, nullptr, nullptr},  // 300 [13]
    {BUILTIN_FUNCTION, "int realtimeSecondaryTetraProbe(int surfto,int surf,vector pos)", nullptr, nullptr, pi279, nullptr, nullptr},  // 301 [13]
    {BUILTIN_FUNCTION, "int realtimeSecondaryTetraProbeOwner(int surfto,int surf,vector pos,char * _sfn)", nullptr, nullptr, pi280, nullptr, nullptr},  // 302 [13]
    {BUILTIN_FUNCTION, "int modifyTextureWithProbeOwner(int nt,vector p,char * _sfn)", nullptr, nullptr, pi281, nullptr, nullptr},  // 303 [13]
    {BUILTIN_FUNCTION, "int createTextureWithProbeOwner(vector p,char * _sfn)", nullptr, nullptr, pi282, nullptr, nullptr},  // 304 [13]
    {BUILTIN_FUNCTION, "int modifyTextureWithReflectionOwner(int nt,vector p,vector N,char * _sfn)", nullptr, nullptr, pi283, nullptr, nullptr},  // 305 [13]
    {BUILTIN_FUNCTION, "int createTextureWithReflectionOwner(vector p,vector N,char * _sfn)", nullptr, nullptr, pi284, nullptr, nullptr},  // 306 [13]
    {BUILTIN_FUNCTION, "float setViewWithProbe(vector pos,char * orientation,matrix mv,vector cam,vector targ,int set)", nullptr, nullptr, nullptr, pf285, nullptr},  // 307 [13]
    {BUILTIN_FUNCTION, "int isReflection()", nullptr, nullptr, pi286, nullptr, nullptr},  // 308 [13]
    {BUILTIN_FUNCTION, "int restoreViewForRendering()", nullptr, nullptr, pi287, nullptr, nullptr},  // 309 [13]
    {BUILTIN_FUNCTION, "int setViewForRendering(vector cam,vector targ,float roll)", nullptr, nullptr, pi288, nullptr, nullptr},  // 310 [13]
    {BUILTIN_FUNCTION, "int resetViewForRendering()", nullptr, nullptr, pi289, nullptr, nullptr},  // 311 [13]
    {BUILTIN_FUNCTION, "int setMatrixViewForRendering(matrix m)", nullptr, nullptr, pi290, nullptr, nullptr},  // 312 [13]
    {BUILTIN_FUNCTION, "int setPointerXY(int xm,int ym)", nullptr, nullptr, pi291, nullptr, nullptr},  // 313 [13]
    {BUILTIN_FUNCTION, "int setPointerXYWH(int xm,int ym,int sx,int sy)", nullptr, nullptr, pi292, nullptr, nullptr},  // 314 [13]
    {BUILTIN_FUNCTION, "int setPointerVector(vector u)", nullptr, nullptr, pi293, nullptr, nullptr},  // 315 [13]
    {BUILTIN_FUNCTION, "int getPointerVector(vector res)", nullptr, nullptr, pi294, nullptr, nullptr},  // 316 [13]
    {BUILTIN_FUNCTION, "int isPointerAdded()", nullptr, nullptr, pi295, nullptr, nullptr},  // 317 [13]
    {BUILTIN_FUNCTION, "int isPointerWorld()", nullptr, nullptr, pi296, nullptr, nullptr},  // 318 [13]
    {BUILTIN_FUNCTION, "int getPointerNum()", nullptr, nullptr, pi297, nullptr, nullptr},  // 319 [13]
    {BUILTIN_FUNCTION, "int getPointerNumFace()", nullptr, nullptr, pi298, nullptr, nullptr},  // 320 [13]
    {BUILTIN_FUNCTION, "int randomTexture1(int x,int y)", nullptr, nullptr, pi299, nullptr, nullptr},  // 321 [13]
    {BUILTIN_FUNCTION, "int randomTexture2(int x,int y)", nullptr, nullptr, pi300, nullptr, nullptr},  // 322 [13]
    {BUILTIN_FUNCTION, "int randomShake(int N)", nullptr, nullptr, pi301, nullptr, nullptr},  // 323 [13]
    {BUILTIN_FUNCTION, "int randomReset()", nullptr, nullptr, pi302, nullptr, nullptr},  // 324 [21]
    {BUILTIN_FUNCTION, "int randomRAZ()", nullptr, nullptr, pi303, nullptr, nullptr},  // 325 [21]
    {BUILTIN_FUNCTION, "int randomOffset()", nullptr, nullptr, pi304, nullptr, nullptr},  // 326 [21]
    {BUILTIN_FUNCTION, "int randomTextureUpdate()", nullptr, nullptr, pi305, nullptr, nullptr},  // 327 [13]
    {BUILTIN_FUNCTION, "int DrawProgress()", nullptr, nullptr, pi306, nullptr, nullptr},  // 328 [21]
    {BUILTIN_FUNCTION, "int DrawCustomProgress(char * _fnname)", nullptr, nullptr, pi307, nullptr, nullptr},  // 329 [21]
    {BUILTIN_FUNCTION, "float near()", nullptr, nullptr, nullptr, pf308, nullptr},  // 330 [13]
    {BUILTIN_FUNCTION, "float far()", nullptr, nullptr, nullptr, pf309, nullptr},  // 331 [13]
    {BUILTIN_FUNCTION, "int setFrontBackValues(float front,float back)", nullptr, nullptr, pi310, nullptr, nullptr},  // 332 [13]
    {BUILTIN_FUNCTION, "int isAddedInsideAdded(int add1,int add2)", nullptr, nullptr, pi311, nullptr, nullptr},  // 333 [13]
    {BUILTIN_FUNCTION, "int isAddedInsideWorld(int add,int wld)", nullptr, nullptr, pi312, nullptr, nullptr},  // 334 [13]
    {BUILTIN_FUNCTION, "int isWorldInsideAdded(int wld,int add)", nullptr, nullptr, pi313, nullptr, nullptr},  // 335 [13]
    {BUILTIN_FUNCTION, "int isWorldInsideWorld(int wld1,int wld2)", nullptr, nullptr, pi314, nullptr, nullptr},  // 336 [13]
    {BUILTIN_FUNCTION, "int disableUnlightedAddedVisible()", nullptr, nullptr, pi315, nullptr, nullptr},  // 337 [13]
    {BUILTIN_FUNCTION, "int isNavMesh(int n)", nullptr, nullptr, pi316, nullptr, nullptr},  // 338 [15]
    {BUILTIN_FUNCTION, "int formSelect(int nf,int cf)", nullptr, nullptr, pi317, nullptr, nullptr},  // 339 [13]
    {BUILTIN_FUNCTION, "int formClear()", nullptr, nullptr, pi318, nullptr, nullptr},  // 340 [13]
    {BUILTIN_FUNCTION, "int formDelPointFromIndex(int clf,int cf,int n)", nullptr, nullptr, pi319, nullptr, nullptr},  // 341 [13]
    {BUILTIN_FUNCTION, "int formGetPointFromIndex(int clf,int cf,int n,vector v)", nullptr, nullptr, pi320, nullptr, nullptr},  // 342 [13]
    {BUILTIN_FUNCTION, "int formSetPointFromIndex(int clf,int cf,int n,vector v)", nullptr, nullptr, pi321, nullptr, nullptr},  // 343 [13]
    {BUILTIN_FUNCTION, "int formSetNumberOfPointsFromIndex(int clf,int cf,int nb)", nullptr, nullptr, pi322, nullptr, nullptr},  // 344 [13]
    {BUILTIN_FUNCTION, "int formSetTagFormFromIndex(int clf,int cf,int tag)", nullptr, nullptr, pi323, nullptr, nullptr},  // 345 [13]
    {BUILTIN_FUNCTION, "int formNewFormFromIndex(int clf)", nullptr, nullptr, pi324, nullptr, nullptr},  // 346 [13]
    {BUILTIN_FUNCTION, "int formNewForms()", nullptr, nullptr, pi325, nullptr, nullptr},  // 347 [13]
    {BUILTIN_FUNCTION, "int formGetNBForms()", nullptr, nullptr, pi326, nullptr, nullptr},  // 348 [13]
    {BUILTIN_FUNCTION, "int formGetFormNumber(int nf,int cf)", nullptr, nullptr, pi327, nullptr, nullptr},  // 349 [13]
    {BUILTIN_FUNCTION, "int formGetCloser()", nullptr, nullptr, pi328, nullptr, nullptr},  // 350 [13]
    {BUILTIN_FUNCTION, "int formSelectedNB(int n,float x,float y)", nullptr, nullptr, pi329, nullptr, nullptr},  // 351 [13]
    {BUILTIN_FUNCTION, "int formSelectedGetPoint(int n,vector v)", nullptr, nullptr, pi330, nullptr, nullptr},  // 352 [13]
    {BUILTIN_FUNCTION, "float formSelectedGetLen(int n)", nullptr, nullptr, nullptr, pf331, nullptr},  // 353 [13]
    {BUILTIN_FUNCTION, "int formOldNB(int n,float x,float y)", nullptr, nullptr, pi332, nullptr, nullptr},  // 354 [13]
    {BUILTIN_FUNCTION, "int formOldGetPoint(int n,vector v)", nullptr, nullptr, pi333, nullptr, nullptr},  // 355 [13]
    {BUILTIN_FUNCTION, "float formOldGetLen(int n)", nullptr, nullptr, nullptr, pf334, nullptr},  // 356 [13]
    {BUILTIN_FUNCTION, "int formSelectedSetPoint(int n,float x,float y)", nullptr, nullptr, pi335, nullptr, nullptr},  // 357 [13]
    {BUILTIN_FUNCTION, "int formSelectedSetLen(int n,float len)", nullptr, nullptr, pi336, nullptr, nullptr},  // 358 [13]
    {BUILTIN_FUNCTION, "int formsSetView(float dx,float dy,float zoom)", nullptr, nullptr, pi337, nullptr, nullptr},  // 359 [13]
    {BUILTIN_FUNCTION, "int formDraw(int n,int sub)", nullptr, nullptr, pi338, nullptr, nullptr},  // 360 [13]
    {BUILTIN_FUNCTION, "int formsDraw(int n)", nullptr, nullptr, pi339, nullptr, nullptr},  // 361 [13]
    {BUILTIN_FUNCTION, "int formShaperEdit()", nullptr, nullptr, pi340, nullptr, nullptr},  // 362 [13]
    {BUILTIN_FUNCTION, "int formsEditAdd(float x,float y)", nullptr, nullptr, pi341, nullptr, nullptr},  // 363 [13]
    {BUILTIN_FUNCTION, "int formDrawGrid()", nullptr, nullptr, pi342, nullptr, nullptr},  // 364 [13]
    {BUILTIN_FUNCTION, "int formsBackup()", nullptr, nullptr, pi343, nullptr, nullptr},  // 365 [13]
    {BUILTIN_FUNCTION, "int formsRestore()", nullptr, nullptr, pi344, nullptr, nullptr},  // 366 [13]
    {BUILTIN_FUNCTION, "int formGetPointed(vector v)", nullptr, nullptr, pi345, nullptr, nullptr},  // 367 [13]
    {BUILTIN_FUNCTION, "int formGetCoo(vector v)", nullptr, nullptr, pi346, nullptr, nullptr},  // 368 [13]
    {BUILTIN_FUNCTION, "int formScale(float sx,float sy)", nullptr, nullptr, pi347, nullptr, nullptr},  // 369 [13]
    {BUILTIN_FUNCTION, "int formRotate(float ang)", nullptr, nullptr, pi348, nullptr, nullptr},  // 370 [13]
    {BUILTIN_FUNCTION, "int formStartEdit()", nullptr, nullptr, pi349, nullptr, nullptr},  // 371 [13]
    {BUILTIN_FUNCTION, "int formEndEdit()", nullptr, nullptr, pi350, nullptr, nullptr},  // 372 [13]
    {BUILTIN_FUNCTION, "int formEndEditClose()", nullptr, nullptr, pi351, nullptr, nullptr},  // 373 [13]
    {BUILTIN_FUNCTION, "int formsGetDEF()", nullptr, nullptr, pi352, nullptr, nullptr},  // 374 [13]
    {BUILTIN_FUNCTION, "int formsSetDEF(int value)", nullptr, nullptr, pi353, nullptr, nullptr},  // 375 [13]
    {BUILTIN_FUNCTION, "int formsGetMISC()", nullptr, nullptr, pi354, nullptr, nullptr},  // 376 [13]
    {BUILTIN_FUNCTION, "int formsSetMISC(int value)", nullptr, nullptr, pi355, nullptr, nullptr},  // 377 [13]
    {BUILTIN_FUNCTION, "int formsGetRAYON()", nullptr, nullptr, pi356, nullptr, nullptr},  // 378 [13]
    {BUILTIN_FUNCTION, "int formsSetRAYON(int value)", nullptr, nullptr, pi357, nullptr, nullptr},  // 379 [13]
    {BUILTIN_FUNCTION, "int formCreateCircle()", nullptr, nullptr, pi358, nullptr, nullptr},  // 380 [13]
    {BUILTIN_FUNCTION, "int formCreateQuad()", nullptr, nullptr, pi359, nullptr, nullptr},  // 381 [13]
    {BUILTIN_FUNCTION, "int formCreateSpiral()", nullptr, nullptr, pi360, nullptr, nullptr},  // 382 [13]
    {BUILTIN_FUNCTION, "int formCreateCopy()", nullptr, nullptr, pi361, nullptr, nullptr},  // 383 [13]
    {BUILTIN_FUNCTION, "int formCreateTri()", nullptr, nullptr, pi362, nullptr, nullptr},  // 384 [13]
    {BUILTIN_FUNCTION, "int formSubdivise()", nullptr, nullptr, pi363, nullptr, nullptr},  // 385 [13]
    {BUILTIN_FUNCTION, "int formTag()", nullptr, nullptr, pi364, nullptr, nullptr},  // 386 [13]
    {BUILTIN_FUNCTION, "int formsAdd()", nullptr, nullptr, pi365, nullptr, nullptr},  // 387 [13]
    {BUILTIN_FUNCTION, "int formsMerge()", nullptr, nullptr, pi366, nullptr, nullptr},  // 388 [13]
    {BUILTIN_FUNCTION, "int formsSubtract()", nullptr, nullptr, pi367, nullptr, nullptr},  // 389 [13]
    {BUILTIN_FUNCTION, "int formInvert()", nullptr, nullptr, pi368, nullptr, nullptr},  // 390 [13]
    {BUILTIN_FUNCTION, "int formSelectedNum()", nullptr, nullptr, pi369, nullptr, nullptr},  // 391 [13]
    {BUILTIN_FUNCTION, "int formDelete(int n)", nullptr, nullptr, pi370, nullptr, nullptr},  // 392 [13]
    {BUILTIN_FUNCTION, "int formToggleEditNormals(int onoff)", nullptr, nullptr, pi371, nullptr, nullptr},  // 393 [13]
    {BUILTIN_FUNCTION, "int formsReset()", nullptr, nullptr, pi372, nullptr, nullptr},  // 394 [13]
    {BUILTIN_FUNCTION, "int formsDrawNormals(int onoff)", nullptr, nullptr, pi373, nullptr, nullptr},  // 395 [13]
    {BUILTIN_FUNCTION, "int formsDrawPoints(int onoff)", nullptr, nullptr, pi374, nullptr, nullptr},  // 396 [13]
    {BUILTIN_FUNCTION, "int formsDrawCrosses(int onoff)", nullptr, nullptr, pi375, nullptr, nullptr},  // 397 [13]
    {BUILTIN_FUNCTION, "int setFormImageFile(char * filename)", nullptr, nullptr, pi376, nullptr, nullptr},  // 398 [13]
    {BUILTIN_FUNCTION, "int getFormImageFile(char * filename)", nullptr, nullptr, pi377, nullptr, nullptr},  // 399 [13]
    {BUILTIN_FUNCTION, "int formTranslateVertex(int n,float x,float y)", nullptr, nullptr, pi378, nullptr, nullptr},  // 400 [13]
    {BUILTIN_FUNCTION, "int formGetVertex()", nullptr, nullptr, pi379, nullptr, nullptr},  // 401 [13]
    {BUILTIN_FUNCTION, "int formsUploadShape()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 402
    {BUILTIN_FUNCTION, "int formsUploadObjectExtrude()", nullptr, nullptr, pi380, nullptr, nullptr},  // 403 [13]
    {BUILTIN_FUNCTION, "int formsUploadObjectExtrudeAll()", nullptr, nullptr, pi381, nullptr, nullptr},  // 404 [13]
    {BUILTIN_FUNCTION, "int formsUploadObjectRev()", nullptr, nullptr, pi382, nullptr, nullptr},  // 405 [13]
    {BUILTIN_FUNCTION, "int delaunayTrianglesFromPoints(int nb,char * varvectors,char * varindices)", nullptr, nullptr, pi383, nullptr, nullptr},  // 406 [21]
    {BUILTIN_FUNCTION, "float areaTriangle(vector A,vector B,vector C)", nullptr, nullptr, nullptr, pf384, nullptr},  // 407 [21]
    {BUILTIN_FUNCTION, "int uploadAddedToScene(int wo)", nullptr, nullptr, pi385, nullptr, nullptr},  // 408 [13]
    {BUILTIN_FUNCTION, "int uploadAddedToSceneAdditionnals(int wo)", nullptr, nullptr, pi386, nullptr, nullptr},  // 409 [13]
    {BUILTIN_FUNCTION, "int uploadAddedToScenePlaced(int wo,vector p,vector r)", nullptr, nullptr, pi387, nullptr, nullptr},  // 410 [13]
    {BUILTIN_FUNCTION, "int uploadAddedToSceneAdditionnalsPlaced(int wo,vector p,vector r)", nullptr, nullptr, pi388, nullptr, nullptr},  // 411 [13]
    {BUILTIN_FUNCTION, "int replaceAddedToScene(int wo,int dest)", nullptr, nullptr, pi389, nullptr, nullptr},  // 412 [13]
    {BUILTIN_FUNCTION, "int replaceAddedToSceneAdditionnals(int wo,int dest)", nullptr, nullptr, pi390, nullptr, nullptr},  // 413 [13]
    {BUILTIN_FUNCTION, "int downloadAddedToScene(int wo)", nullptr, nullptr, pi391, nullptr, nullptr},  // 414 [13]
    {BUILTIN_FUNCTION, "int downloadAddedToSceneAdditionnals(int wo)", nullptr, nullptr, pi392, nullptr, nullptr},  // 415 [13]
    {BUILTIN_FUNCTION, "int downloadWorldToScene(int wo)", nullptr, nullptr, pi393, nullptr, nullptr},  // 416 [13]
    {BUILTIN_FUNCTION, "int downloadWorldToSceneAdditionnals(int wo)", nullptr, nullptr, pi394, nullptr, nullptr},  // 417 [13]
    {BUILTIN_FUNCTION, "int getTextureSelectedIndex()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 418
    {BUILTIN_FUNCTION, "int sceneSet(int scn)", nullptr, nullptr, pi395, nullptr, nullptr},  // 419 [13]
    {BUILTIN_FUNCTION, "int sceneSetContainers(int scn)", nullptr, nullptr, pi396, nullptr, nullptr},  // 420 [13]
    {BUILTIN_FUNCTION, "int sceneGet()", nullptr, nullptr, pi397, nullptr, nullptr},  // 421 [13]
    {BUILTIN_FUNCTION, "int setObjectBank1(int add)", nullptr, nullptr, pi398, nullptr, nullptr},  // 422 [13]
    {BUILTIN_FUNCTION, "int setObjectBank2(int add)", nullptr, nullptr, pi399, nullptr, nullptr},  // 423 [13]
    {BUILTIN_FUNCTION, "int setObjectBank3(int add)", nullptr, nullptr, pi400, nullptr, nullptr},  // 424 [13]
    {BUILTIN_FUNCTION, "int setObjectBank4(int add)", nullptr, nullptr, pi401, nullptr, nullptr},  // 425 [13]
    {BUILTIN_FUNCTION, "int setObjectReplicate(int add)", nullptr, nullptr, pi402, nullptr, nullptr},  // 426 [13]
    {BUILTIN_FUNCTION, "int newObjectBank1()", nullptr, nullptr, pi403, nullptr, nullptr},  // 427 [13]
    {BUILTIN_FUNCTION, "int newObjectBank2()", nullptr, nullptr, pi404, nullptr, nullptr},  // 428 [13]
    {BUILTIN_FUNCTION, "int newObjectBank3()", nullptr, nullptr, pi405, nullptr, nullptr},  // 429 [13]
    {BUILTIN_FUNCTION, "int newObjectBank4()", nullptr, nullptr, pi406, nullptr, nullptr},  // 430 [13]
    {BUILTIN_FUNCTION, "int newObjectReplicate()", nullptr, nullptr, pi407, nullptr, nullptr},  // 431 [13]
    {BUILTIN_FUNCTION, "int setRoll(float roll)", nullptr, nullptr, pi408, nullptr, nullptr},  // 432 [13]
    {BUILTIN_FUNCTION, "int newObject(int nv,int nf)", nullptr, nullptr, pi409, nullptr, nullptr},  // 433 [13]
    {BUILTIN_FUNCTION, "int newObjectWorld(int nv,int nf)", nullptr, nullptr, pi410, nullptr, nullptr},  // 434 [13]
    {BUILTIN_FUNCTION, "int newObjectAdded(int nv,int nf)", nullptr, nullptr, pi409, nullptr, nullptr},  // 435 [13]
    {BUILTIN_FUNCTION, "int modifyObject(int wo,int nv,int nf)", nullptr, nullptr, pi411, nullptr, nullptr},  // 436 [13]
    {BUILTIN_FUNCTION, "int newNurbs(float div,float sl,char *_fn)", nullptr, nullptr, pi412, nullptr, nullptr},  // 437 [13]
    {BUILTIN_FUNCTION, "int borneSup(float x,float y,float z)", nullptr, nullptr, pi413, nullptr, nullptr},  // 438 [21]
    {BUILTIN_FUNCTION, "int borneInf(float x,float y,float z)", nullptr, nullptr, pi414, nullptr, nullptr},  // 439 [21]
    {BUILTIN_FUNCTION, "int modifyNurbs(int add,float div,float sl,char *_fn)", nullptr, nullptr, pi415, nullptr, nullptr},  // 440 [13]
    {BUILTIN_FUNCTION, "int newSphere(float r,int def)", nullptr, nullptr, pi416, nullptr, nullptr},  // 441 [13]
    {BUILTIN_FUNCTION, "int newCube(float x,float y,float z)", nullptr, nullptr, pi417, nullptr, nullptr},  // 442 [13]
    {BUILTIN_FUNCTION, "int newGrid(float x,float y,int def)", nullptr, nullptr, pi418, nullptr, nullptr},  // 443 [13]
    {BUILTIN_FUNCTION, "int newTore(float r1,float r2,int def)", nullptr, nullptr, pi419, nullptr, nullptr},  // 444 [13]
    {BUILTIN_FUNCTION, "int newDuplicate(int add)", nullptr, nullptr, pi420, nullptr, nullptr},  // 445 [13]
    {BUILTIN_FUNCTION, "int scaleAdded(int add,float sx,float sy,float sz)", nullptr, nullptr, pi421, nullptr, nullptr},  // 446 [13]
    {BUILTIN_FUNCTION, "int newMarching(char *_ptr,int w,int h,int grid,int nt,int xy)", nullptr, nullptr, pi422, nullptr, nullptr},  // 447 [15]
    {BUILTIN_FUNCTION, "int updateMarching(char *_ptr,int w,int h,int grid,int nt,int xy)", nullptr, nullptr, pi423, nullptr, nullptr},  // 448 [15]
    {BUILTIN_FUNCTION, "int setMarchingOption(int opt)", nullptr, nullptr, pi424, nullptr, nullptr},  // 449 [15]
    {BUILTIN_FUNCTION, "int setMarchingFX(float value)", nullptr, nullptr, pi425, nullptr, nullptr},  // 450 [15]
    {BUILTIN_FUNCTION, "int selectObject(int wo)", nullptr, nullptr, pi426, nullptr, nullptr},  // 451 [13]
    {BUILTIN_FUNCTION, "int selectWorldObject(int wo)", nullptr, nullptr, pi427, nullptr, nullptr},  // 452 [13]
    {BUILTIN_FUNCTION, "int setTagShadow(int onoff)", nullptr, nullptr, pi428, nullptr, nullptr},  // 453 [13]
    {BUILTIN_FUNCTION, "int setAddedTagShadow(int add,int shd)", nullptr, nullptr, pi429, nullptr, nullptr},  // 454 [13]
    {BUILTIN_FUNCTION, "int ToggleSuperRendu(int toggle)", nullptr, nullptr, pi430, nullptr, nullptr},  // 455 [13]
    {BUILTIN_FUNCTION, "int getnbVertices()", nullptr, nullptr, pi431, nullptr, nullptr},  // 456 [13]
    {BUILTIN_FUNCTION, "int getnbFaces()", nullptr, nullptr, pi432, nullptr, nullptr},  // 457 [13]
    {BUILTIN_FUNCTION, "int setStatus()", nullptr, nullptr, pi433, nullptr, nullptr},  // 458 [21]
    {BUILTIN_FUNCTION, "float getWeight(int nv,int i)", nullptr, nullptr, nullptr, pf434, nullptr},  // 459 [21]
    {BUILTIN_FUNCTION, "int getIndex(int nv,int i)", nullptr, nullptr, pi435, nullptr, nullptr},  // 460 [21]
    {BUILTIN_FUNCTION, "int setWeight(int nv,int i,float value)", nullptr, nullptr, pi436, nullptr, nullptr},  // 461 [21]
    {BUILTIN_FUNCTION, "int setIndex(int nv,int i,int value)", nullptr, nullptr, pi437, nullptr, nullptr},  // 462 [21]
    {BUILTIN_FUNCTION, "int inverseOrientation()", nullptr, nullptr, pi438, nullptr, nullptr},  // 463 [21]
    {BUILTIN_FUNCTION, "int setEnvMap(int onoff)", nullptr, nullptr, pi439, nullptr, nullptr},  // 464 [13]
    {BUILTIN_FUNCTION, "int getNormalFace(int n,vector v)", nullptr, nullptr, pi440, nullptr, nullptr},  // 465 [13]
    {BUILTIN_FUNCTION, "int getFaceV0(int n)", nullptr, nullptr, pi441, nullptr, nullptr},  // 466 [13]
    {BUILTIN_FUNCTION, "int getFaceV1(int n)", nullptr, nullptr, pi442, nullptr, nullptr},  // 467 [13]
    {BUILTIN_FUNCTION, "int getFaceV2(int n)", nullptr, nullptr, pi443, nullptr, nullptr},  // 468 [13]
    {BUILTIN_FUNCTION, "int getVertex(int n,vector v)", nullptr, nullptr, pi444, nullptr, nullptr},  // 469 [13]
    {BUILTIN_FUNCTION, "int getNormal(int n,vector n)", nullptr, nullptr, pi445, nullptr, nullptr},  // 470 [13]
    {BUILTIN_FUNCTION, "int getMap(int n,vector m)", nullptr, nullptr, pi446, nullptr, nullptr},  // 471 [13]
    {BUILTIN_FUNCTION, "int getVertexMap(int n,char* _x,char* _y)", nullptr, nullptr, pi447, nullptr, nullptr},  // 472 [13]
    {BUILTIN_FUNCTION, "int setVertice(int n,vector v)", nullptr, nullptr, pi448, nullptr, nullptr},  // 473 [13]
    {BUILTIN_FUNCTION, "int setVertex(int n,vector v)", nullptr, nullptr, pi448, nullptr, nullptr},  // 474 [13]
    {BUILTIN_FUNCTION, "int relaxation(int N,float len)", nullptr, nullptr, pi449, nullptr, nullptr},  // 475 [13]
    {BUILTIN_FUNCTION, "int relaxationMesh(int N)", nullptr, nullptr, pi450, nullptr, nullptr},  // 476 [13]
    {BUILTIN_FUNCTION, "int relaxationMeshMelt(int N)", nullptr, nullptr, pi451, nullptr, nullptr},  // 477 [13]
    {BUILTIN_FUNCTION, "int setVerticeMap(int n,float u,float v)", nullptr, nullptr, pi452, nullptr, nullptr},  // 478 [13]
    {BUILTIN_FUNCTION, "int setVertexMap(int n,float u,float v)", nullptr, nullptr, pi452, nullptr, nullptr},  // 479 [13]
    {BUILTIN_FUNCTION, "int setFace(int n,int i0,int i1,int i2)", nullptr, nullptr, pi453, nullptr, nullptr},  // 480 [13]
    {BUILTIN_FUNCTION, "int setFaceQuad(int n,int i0,int i1,int i2,int i3)", nullptr, nullptr, pi454, nullptr, nullptr},  // 481 [13]
    {BUILTIN_FUNCTION, "int setFaceRef(int n,int ref)", nullptr, nullptr, pi455, nullptr, nullptr},  // 482 [13]
    {BUILTIN_FUNCTION, "int setFaceTag(int n,int tag)", nullptr, nullptr, pi456, nullptr, nullptr},  // 483 [13]
    {BUILTIN_FUNCTION, "int setFaceTexture(int n,int nt)", nullptr, nullptr, pi457, nullptr, nullptr},  // 484 [13]
    {BUILTIN_FUNCTION, "int setFaceTexture2(int n,int nt)", nullptr, nullptr, pi458, nullptr, nullptr},  // 485 [13]
    {BUILTIN_FUNCTION, "int getFaceTexture(int n)", nullptr, nullptr, pi459, nullptr, nullptr},  // 486 [13]
    {BUILTIN_FUNCTION, "int getFaceTexture2(int n)", nullptr, nullptr, pi460, nullptr, nullptr},  // 487 [13]
    {BUILTIN_FUNCTION, "int prepareObject()", nullptr, nullptr, pi461, nullptr, nullptr},  // 488 [13]
    {BUILTIN_FUNCTION, "int default()", nullptr, nullptr, pi462, nullptr, nullptr},  // 489 [21]
    {BUILTIN_FUNCTION, "int backupObject()", nullptr, nullptr, pi463, nullptr, nullptr},  // 490 [13]
    {BUILTIN_FUNCTION, "int retrieveObject()", nullptr, nullptr, pi464, nullptr, nullptr},  // 491 [13]
    {BUILTIN_FUNCTION, "int calculateNormals()", nullptr, nullptr, pi465, nullptr, nullptr},  // 492 [13]
    {BUILTIN_FUNCTION, "int tagCoplanar(int nf,int tag)", nullptr, nullptr, pi466, nullptr, nullptr},  // 493 [13]
    {BUILTIN_FUNCTION, "int tagRecurs(int nf,int tag)", nullptr, nullptr, pi467, nullptr, nullptr},  // 494 [13]
    {BUILTIN_FUNCTION, "int tesselate()", nullptr, nullptr, pi468, nullptr, nullptr},  // 495 [13]
    {BUILTIN_FUNCTION, "int centered()", nullptr, nullptr, pi469, nullptr, nullptr},  // 496 [21]
    {BUILTIN_FUNCTION, "int boundCentered()", nullptr, nullptr, pi470, nullptr, nullptr},  // 497 [13]
    {BUILTIN_FUNCTION, "int tesselateSelected(int tag)", nullptr, nullptr, pi471, nullptr, nullptr},  // 498 [13]
    {BUILTIN_FUNCTION, "int RTPatch(int sign)", nullptr, nullptr, pi472, nullptr, nullptr},  // 499 [15]
    {BUILTIN_FUNCTION, "int setCoo(float x,float y,float z)", nullptr, nullptr, pi473, nullptr, nullptr},  // 500 [13]
    {BUILTIN_FUNCTION, "int setRot(float x,float y,float z)", nullptr, nullptr, pi474, nullptr, nullptr},  // 501 [13]
    {BUILTIN_FUNCTION, "int vertexBuffer(int wo)", nullptr, nullptr, pi475, nullptr, nullptr},  // 502 [13]
    {BUILTIN_FUNCTION, "int vertexBufferNoShadow(int wo)", nullptr, nullptr, pi476, nullptr, nullptr},  // 503 [13]
    {BUILTIN_FUNCTION, "int updateVertexBuffer(int wo)", nullptr, nullptr, pi477, nullptr, nullptr},  // 504 [13]
    {BUILTIN_FUNCTION, "int updateVertexBufferBlend(int wo)", nullptr, nullptr, pi478, nullptr, nullptr},  // 505 [13]
    {BUILTIN_FUNCTION, "int vertexBufferBlend(int wo)", nullptr, nullptr, pi479, nullptr, nullptr},  // 506 [13]
    {BUILTIN_FUNCTION, "int vertexBufferNoShadowBlend(int wo)", nullptr, nullptr, pi480, nullptr, nullptr},  // 507 [13]
    {BUILTIN_FUNCTION, "int setName(char *s)", nullptr, nullptr, pi481, nullptr, nullptr},  // 508 [21]
    {BUILTIN_FUNCTION, "int initKeys(int nkeys)", nullptr, nullptr, pi482, nullptr, nullptr},  // 509 [21]
    {BUILTIN_FUNCTION, "int setVertexKey(int n,int k,vector v)", nullptr, nullptr, pi483, nullptr, nullptr},  // 510 [13]
    {BUILTIN_FUNCTION, "int resetTag()", nullptr, nullptr, pi484, nullptr, nullptr},  // 511 [13]
    {BUILTIN_FUNCTION, "int getTag(int n)", nullptr, nullptr, pi485, nullptr, nullptr},  // 512 [13]
    {BUILTIN_FUNCTION, "int getRef(int n)", nullptr, nullptr, pi486, nullptr, nullptr},  // 513 [21]
    {BUILTIN_FUNCTION, "int getPosition(vector v)", nullptr, nullptr, pi487, nullptr, nullptr},  // 514 [13]
    {BUILTIN_FUNCTION, "int getRotation(vector v)", nullptr, nullptr, pi488, nullptr, nullptr},  // 515 [13]
    {BUILTIN_FUNCTION, "int getMatrix(matrix m)", nullptr, nullptr, pi489, nullptr, nullptr},  // 516 [21]
    {BUILTIN_FUNCTION, "int getAmbient(vector ambient)", nullptr, nullptr, pi490, nullptr, nullptr},  // 517 [13]
    {BUILTIN_FUNCTION, "int getAmbientSecond(vector ambient)", nullptr, nullptr, pi491, nullptr, nullptr},  // 518 [13]
    {BUILTIN_FUNCTION, "int getLightCloser(vector v)", nullptr, nullptr, pi492, nullptr, nullptr},  // 519 [13]
    {BUILTIN_FUNCTION, "int getSecondLightCloser(vector v)", nullptr, nullptr, pi493, nullptr, nullptr},  // 520 [13]
    {BUILTIN_FUNCTION, "int getCamera(vector camera)", nullptr, nullptr, pi494, nullptr, nullptr},  // 521 [13]
    {BUILTIN_FUNCTION, "int getTarget(vector target)", nullptr, nullptr, pi495, nullptr, nullptr},  // 522 [13]
    {BUILTIN_FUNCTION, "int getCameraBasic(vector v)", nullptr, nullptr, pi496, nullptr, nullptr},  // 523 [13]
    {BUILTIN_FUNCTION, "int getTargetBasic(vector v)", nullptr, nullptr, pi497, nullptr, nullptr},  // 524 [13]
    {BUILTIN_FUNCTION, "int getCameraIntrinsics(int axe,vector cam)", nullptr, nullptr, pi498, nullptr, nullptr},  // 525 [21]
    {BUILTIN_FUNCTION, "int getVectorIntrinsics(int axe,vector dir,vector res)", nullptr, nullptr, pi499, nullptr, nullptr},  // 526 [21]
    {BUILTIN_FUNCTION, "int getMatrixWorld(matrix m)", nullptr, nullptr, pi500, nullptr, nullptr},  // 527 [21]
    {BUILTIN_FUNCTION, "int getNumberLights()", nullptr, nullptr, pi501, nullptr, nullptr},  // 528 [13]
    {BUILTIN_FUNCTION, "int getBSPDayLight(vector position)", nullptr, nullptr, pi502, nullptr, nullptr},  // 529 [13]
    {BUILTIN_FUNCTION, "int getBSPLight(int nl,vector position)", nullptr, nullptr, pi503, nullptr, nullptr},  // 530 [13]
    {BUILTIN_FUNCTION, "int getWOInsider(vector v)", nullptr, nullptr, pi504, nullptr, nullptr},  // 531 [13]
    {BUILTIN_FUNCTION, "int getWOStatus(int wo)", nullptr, nullptr, pi505, nullptr, nullptr},  // 532 [13]
    {BUILTIN_FUNCTION, "int getLightColor(int nl,vector color)", nullptr, nullptr, pi506, nullptr, nullptr},  // 533 [13]
    {BUILTIN_FUNCTION, "int getLightPosition(int nl,vector position)", nullptr, nullptr, pi507, nullptr, nullptr},  // 534 [13]
    {BUILTIN_FUNCTION, "float getLightAttenuation(int nl)", nullptr, nullptr, nullptr, pf508, nullptr},  // 535 [13]
    {BUILTIN_FUNCTION, "float getLightRange(int nl)", nullptr, nullptr, nullptr, pf509, nullptr},  // 536 [13]
    {BUILTIN_FUNCTION, "int setLightColor(int nl,vector color)", nullptr, nullptr, pi510, nullptr, nullptr},  // 537 [13]
    {BUILTIN_FUNCTION, "int setLightPosition(int nl,vector position)", nullptr, nullptr, pi511, nullptr, nullptr},  // 538 [13]
    {BUILTIN_FUNCTION, "int setLightAttenuation(int nl,float att)", nullptr, nullptr, pi512, nullptr, nullptr},  // 539 [13]
    {BUILTIN_FUNCTION, "int setLightRange(int nl,float range)", nullptr, nullptr, pi513, nullptr, nullptr},  // 540 [13]
    {BUILTIN_FUNCTION, "int setLight(int nl,vector position,vector color,float att)", nullptr, nullptr, pi514, nullptr, nullptr},  // 541 [13]
    {BUILTIN_FUNCTION, "int setFallOffDynamicLight(float fall)", nullptr, nullptr, pi515, nullptr, nullptr},  // 542 [13]
    {BUILTIN_FUNCTION, "int setVarsLights(int onoff,float x,float z)", nullptr, nullptr, pi516, nullptr, nullptr},  // 543 [13]
    {BUILTIN_FUNCTION, "int drawEnvMappingInLight(int onoff)", nullptr, nullptr, pi517, nullptr, nullptr},  // 544 [13]
    {BUILTIN_FUNCTION, "int lightDrawThresold(float koef)", nullptr, nullptr, pi518, nullptr, nullptr},  // 545 [13]
    {BUILTIN_FUNCTION, "int drawLight(vector position,vector color,float att,int shadows)", nullptr, nullptr, pi519, nullptr, nullptr},  // 546 [13]
    {BUILTIN_FUNCTION, "int drawLightWithRange(vector position,vector color,float att,float range,int shadows)", nullptr, nullptr, pi520, nullptr, nullptr},  // 547 [13]
    {BUILTIN_FUNCTION, "int drawSpotLight(vector pos,vector color,float att,vector dir,int shd)", nullptr, nullptr, pi521, nullptr, nullptr},  // 548 [13]
    {BUILTIN_FUNCTION, "int drawSpotLightWithRange(vector pos,vector color,float att,float range,vector dir,int shd)", nullptr, nullptr, pi522, nullptr, nullptr},  // 549 [13]
    {BUILTIN_FUNCTION, "int drawSpotMap(vector pos,vector color,float att,vector dir,int nt,int shd)", nullptr, nullptr, pi523, nullptr, nullptr},  // 550 [13]
    {BUILTIN_FUNCTION, "int drawSpotMapWithRange(vector pos,vector color,float att,float range,vector dir,int nt,int shd)", nullptr, nullptr, pi524, nullptr, nullptr},  // 551 [13]
    {BUILTIN_FUNCTION, "int drawEachEnviro(int onoff)", nullptr, nullptr, pi525, nullptr, nullptr},  // 552 [13]
    {BUILTIN_FUNCTION, "int drawEnviro(int depth,vector pos)", nullptr, nullptr, pi526, nullptr, nullptr},  // 553 [13]
    {BUILTIN_FUNCTION, "int setTextureEnviro(int stage)", nullptr, nullptr, pi527, nullptr, nullptr},  // 554 [13]
    {BUILTIN_FUNCTION, "int setEnviroPrecalc(int nt)", nullptr, nullptr, pi528, nullptr, nullptr},  // 555 [13]
    {BUILTIN_FUNCTION, "int getUnderwaterColor(vector color)", nullptr, nullptr, pi529, nullptr, nullptr},  // 556 [13]
    {BUILTIN_FUNCTION, "int getDayLightColor(vector color)", nullptr, nullptr, pi530, nullptr, nullptr},  // 557 [13]
    {BUILTIN_FUNCTION, "int getDayLightVector(vector vect)", nullptr, nullptr, pi531, nullptr, nullptr},  // 558 [13]
    {BUILTIN_FUNCTION, "int setAmbient(vector ambient)", nullptr, nullptr, pi532, nullptr, nullptr},  // 559 [13]
    {BUILTIN_FUNCTION, "int setAmbientSecond(vector ambient)", nullptr, nullptr, pi533, nullptr, nullptr},  // 560 [13]
    {BUILTIN_FUNCTION, "int setPrimaryAmbient(vector ambient)", nullptr, nullptr, pi534, nullptr, nullptr},  // 561 [13]
    {BUILTIN_FUNCTION, "int setPrimaryAmbientSecond(vector ambient)", nullptr, nullptr, pi535, nullptr, nullptr},  // 562 [13]
    {BUILTIN_FUNCTION, "int setUnderwaterColor(vector color)", nullptr, nullptr, pi536, nullptr, nullptr},  // 563 [13]
    {BUILTIN_FUNCTION, "int setDayLightColor(vector color)", nullptr, nullptr, pi537, nullptr, nullptr},  // 564 [13]
    {BUILTIN_FUNCTION, "int setDayLightVector(vector vect)", nullptr, nullptr, pi538, nullptr, nullptr},  // 565 [13]
    {BUILTIN_FUNCTION, "int setCameraV(vector camera)", nullptr, nullptr, pi539, nullptr, nullptr},  // 566 [13]
    {BUILTIN_FUNCTION, "int setTargetV(vector target)", nullptr, nullptr, pi540, nullptr, nullptr},  // 567 [13]
    {BUILTIN_FUNCTION, "int getAddedScriptTag(int n,char * stag)", nullptr, nullptr, pi541, nullptr, nullptr},  // 568 [13]
    {BUILTIN_FUNCTION, "int isDynamicLight(int n)", nullptr, nullptr, pi542, nullptr, nullptr},  // 569 [13]
    {BUILTIN_FUNCTION, "int setDynamicLight(int n,vector pos,vector color,float att)", nullptr, nullptr, pi543, nullptr, nullptr},  // 570 [13]
    {BUILTIN_FUNCTION, "float getDynamicLightAttenuation(int n)", nullptr, nullptr, nullptr, pf544, nullptr},  // 571 [13]
    {BUILTIN_FUNCTION, "int getDynamicLightPosition(int n,vector v)", nullptr, nullptr, pi545, nullptr, nullptr},  // 572 [13]
    {BUILTIN_FUNCTION, "int getDynamicLightColor(int n,vector v)", nullptr, nullptr, pi546, nullptr, nullptr},  // 573 [13]
    {BUILTIN_FUNCTION, "int getDynamicLightWorldPosition(int n,vector v)", nullptr, nullptr, pi547, nullptr, nullptr},  // 574 [13]
    {BUILTIN_FUNCTION, "int isSecondDynamicLight(int n)", nullptr, nullptr, pi548, nullptr, nullptr},  // 575 [13]
    {BUILTIN_FUNCTION, "int setSecondDynamicLight(int n,vector pos,vector color,float att)", nullptr, nullptr, pi549, nullptr, nullptr},  // 576 [13]
    {BUILTIN_FUNCTION, "float getSecondDynamicLightAttenuation(int n)", nullptr, nullptr, nullptr, pf550, nullptr},  // 577 [13]
    {BUILTIN_FUNCTION, "int getSecondDynamicLightPosition(int n,vector v)", nullptr, nullptr, pi551, nullptr, nullptr},  // 578 [13]
    {BUILTIN_FUNCTION, "int getSecondDynamicLightColor(int n,vector v)", nullptr, nullptr, pi552, nullptr, nullptr},  // 579 [13]
    {BUILTIN_FUNCTION, "int getSecondDynamicLightWorldPosition(int n,vector v)", nullptr, nullptr, pi553, nullptr, nullptr},  // 580 [13]
    {BUILTIN_FUNCTION, "int mkdir(char *str)", nullptr, nullptr, pi554, nullptr, nullptr},  // 581 [21]
    {BUILTIN_FUNCTION, "int chdir(char *str)", nullptr, nullptr, pi555, nullptr, nullptr},  // 582 [21]
    {BUILTIN_FUNCTION, "int getdir(char *str)", nullptr, nullptr, pi556, nullptr, nullptr},  // 583 [21]
    {BUILTIN_FUNCTION, "int interface(int n,int value,int do,char * s)", nullptr, nullptr, pi557, nullptr, nullptr},  // 584 [21]
    {BUILTIN_FUNCTION, "int interface(int n,int value,int do)", nullptr, nullptr, pi557, nullptr, nullptr},  // 585 [21]
    {BUILTIN_FUNCTION, "int webRegisterCreate(char * username,char * str,int sizeline)", nullptr, nullptr, pi558, nullptr, nullptr},  // 586 [21]
    {BUILTIN_FUNCTION, "int webRegisterJoin(char * username,char * str,int sizeline)", nullptr, nullptr, pi559, nullptr, nullptr},  // 587 [21]
    {BUILTIN_FUNCTION, "int webUnregister(char * username,char * str,int sizeline)", nullptr, nullptr, pi560, nullptr, nullptr},  // 588 [21]
    {BUILTIN_FUNCTION, "int webUpdateInfo(char * str,int sizeline)", nullptr, nullptr, pi561, nullptr, nullptr},  // 589 [21]
    {BUILTIN_FUNCTION, "int webRequest(char * server,char * php,char * query,char * skey,char * str,int sizeline)", nullptr, nullptr, pi562, nullptr, nullptr},  // 590 [21]
    {BUILTIN_FUNCTION, "int webRequestBasic(char * server,char * msg,char * skey,char * str,int sizeline)", nullptr, nullptr, pi563, nullptr, nullptr},  // 591 [21]
    {BUILTIN_FUNCTION, "int webPublicIP(char * namevar)", nullptr, nullptr, pi564, nullptr, nullptr},  // 592 [21]
    {BUILTIN_FUNCTION, "int netname(char * name)", nullptr, nullptr, nullptr, nullptr, pc565},  // 593 [21]
    {BUILTIN_FUNCTION, "int netnb()", nullptr, nullptr, nullptr, nullptr, pc566},  // 594 [21]
    {BUILTIN_FUNCTION, "int netIP(char *ipstr)", nullptr, nullptr, nullptr, nullptr, pc567},  // 595 [21]
    {BUILTIN_FUNCTION, "int netok()", nullptr, nullptr, nullptr, nullptr, pc568},  // 596 [21]
    {BUILTIN_FUNCTION, "int netmask(char * mask)", nullptr, nullptr, nullptr, nullptr, pc569},  // 597 [21]
    {BUILTIN_FUNCTION, "int netserver(int port)", nullptr, nullptr, nullptr, nullptr, pc570},  // 598 [21]
    {BUILTIN_FUNCTION, "int netconnect(int port,char *name)", nullptr, nullptr, nullptr, nullptr, pc571},  // 599 [21]
    {BUILTIN_FUNCTION, "int netprotocol(int client)", nullptr, nullptr, nullptr, nullptr, pc572},  // 600 [21]
    {BUILTIN_FUNCTION, "int netclose()", nullptr, nullptr, nullptr, nullptr, pc573},  // 601 [21]
    {BUILTIN_FUNCTION, "int netcheck()", nullptr, nullptr, nullptr, nullptr, pc574},  // 602 [21]
    {BUILTIN_FUNCTION, "int netipstr(int n,char * _var)", nullptr, nullptr, nullptr, nullptr, pc575},  // 603 [21]
    {BUILTIN_FUNCTION, "int netrecv(char *_name,char *_var_name)", nullptr, nullptr, nullptr, nullptr, pc576},  // 604 [21]
    {BUILTIN_FUNCTION, "int netrecvStr(char *_name,char *_var_name)", nullptr, nullptr, nullptr, nullptr, pc577},  // 605 [21]
    {BUILTIN_FUNCTION, "int netsendStr(char *_name,char *_var_name,int nb)", nullptr, nullptr, nullptr, nullptr, pc578},  // 606 [21]
    {BUILTIN_FUNCTION, "int netsend(char *_name,char *_var_name,int nb)", nullptr, nullptr, nullptr, nullptr, pc579},  // 607 [21]
    {BUILTIN_FUNCTION, "int netsendto(int num,char *_name,char *_var_name,int nb)", nullptr, nullptr, nullptr, nullptr, pc580},  // 608 [21]
    {BUILTIN_FUNCTION, "int netsendtoStr(int num,char *_name,char *_var_name,int nb)", nullptr, nullptr, nullptr, nullptr, pc581},  // 609 [21]
    {BUILTIN_FUNCTION, "int netsendlarge(int to,char * _svar,int size)", nullptr, nullptr, nullptr, nullptr, pc582},  // 610 [21]
    {BUILTIN_FUNCTION, "int netgetlargesize()", nullptr, nullptr, nullptr, nullptr, pc583},  // 611 [21]
    {BUILTIN_FUNCTION, "int netgetlargedata(char * _svar,int size)", nullptr, nullptr, nullptr, nullptr, pc584},  // 612 [21]
    {BUILTIN_FUNCTION, "int netwait()", nullptr, nullptr, nullptr, nullptr, pc585},  // 613 [21]
    {BUILTIN_FUNCTION, "int netsynchro()", nullptr, nullptr, nullptr, nullptr, pc586},  // 614 [21]
    {BUILTIN_FUNCTION, "int netbroadcast()", nullptr, nullptr, nullptr, nullptr, pc587},  // 615 [21]
    {BUILTIN_FUNCTION, "int netbroadcastsetname()", nullptr, nullptr, nullptr, nullptr, pc588},  // 616 [21]
    {BUILTIN_FUNCTION, "int netbroadcastclient()", nullptr, nullptr, nullptr, nullptr, pc589},  // 617 [21]
    {BUILTIN_FUNCTION, "int netbroadcastend()", nullptr, nullptr, nullptr, nullptr, pc590},  // 618 [21]
    {BUILTIN_FUNCTION, "int netbroadcastclientend()", nullptr, nullptr, nullptr, nullptr, pc591},  // 619 [21]
    {BUILTIN_FUNCTION, "int netbroadcastget(char * ip)", nullptr, nullptr, nullptr, nullptr, pc592},  // 620 [21]
    {BUILTIN_FUNCTION, "int netbroadcastgetlist(char * strlist)", nullptr, nullptr, nullptr, nullptr, pc593},  // 621 [21]
    {BUILTIN_FUNCTION, "int netbroadcastgetlistnames(char * strlist)", nullptr, nullptr, nullptr, nullptr, pc594},  // 622 [21]
    {BUILTIN_FUNCTION, "int join()", nullptr, nullptr, nullptr, nullptr, pc595},  // 623 [21]
    {BUILTIN_FUNCTION, "int downloadWEBFile(char *website,char *filename,char *svar)", nullptr, nullptr, nullptr, nullptr, pc596},  // 624 [21]
    {BUILTIN_FUNCTION, "int bufferStoreObjectWorld(int wo,char *svar)", nullptr, nullptr, pi597, nullptr, nullptr},  // 625 [21]
    {BUILTIN_FUNCTION, "int bufferReadObjectWorld(char *svar,int ofs,int len)", nullptr, nullptr, pi598, nullptr, nullptr},  // 626 [21]
    {BUILTIN_FUNCTION, "int bufferReadObjectWorldNum(int wo,char *svar,int ofs,int len)", nullptr, nullptr, pi599, nullptr, nullptr},  // 627 [21]
    {BUILTIN_FUNCTION, "int bufferStoreObjectAdded(int add,char *svar)", nullptr, nullptr, pi600, nullptr, nullptr},  // 628 [21]
    {BUILTIN_FUNCTION, "int bufferReadObjectAdded(char *svar,int ofs,int len)", nullptr, nullptr, pi601, nullptr, nullptr},  // 629 [21]
    {BUILTIN_FUNCTION, "int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)", nullptr, nullptr, pi602, nullptr, nullptr},  // 630 [21]
    {BUILTIN_FUNCTION, "int bufferGetInt(char *svar,int ofs)", nullptr, nullptr, pi603, nullptr, nullptr},  // 631 [21]
    {BUILTIN_FUNCTION, "float bufferGetFloat(char *svar,int ofs)", nullptr, nullptr, nullptr, pf604, nullptr},  // 632 [21]
    {BUILTIN_FUNCTION, "int bufferSetInt(char *svar,int ofs,int value)", nullptr, nullptr, pi605, nullptr, nullptr},  // 633 [21]
    {BUILTIN_FUNCTION, "int bufferSetFloat(char *svar,int ofs,float value)", nullptr, nullptr, pi606, nullptr, nullptr},  // 634 [21]
    {BUILTIN_FUNCTION, "int bufferSetObjectTextureOffset(int ofs)", nullptr, nullptr, pi607, nullptr, nullptr},  // 635 [21]
    {BUILTIN_FUNCTION, "int bufferSetCharPtr(int ndx,char *svar)", nullptr, nullptr, pi608, nullptr, nullptr},  // 636 [21]
    {BUILTIN_FUNCTION, "int bufferGetCharPtr(int ndx,char *svar)", nullptr, nullptr, pi609, nullptr, nullptr},  // 637 [21]
    {BUILTIN_FUNCTION, "int strcompare(char * _s1,char * _s2)", nullptr, nullptr, pi610, nullptr, nullptr},  // 638 [21]
    {BUILTIN_FUNCTION, "int strset(char *dest,char *src)", nullptr, nullptr, pi611, nullptr, nullptr},  // 639 [21]
    {BUILTIN_FUNCTION, "int sprintfd(char *dest,int n)", nullptr, nullptr, pi612, nullptr, nullptr},  // 640 [21]
    {BUILTIN_FUNCTION, "int sprintfs(char *dest,char *s)", nullptr, nullptr, pi613, nullptr, nullptr},  // 641 [21]
    {BUILTIN_FUNCTION, "int sprintff(char *dest,float f)", nullptr, nullptr, pi614, nullptr, nullptr},  // 642 [21]
    {BUILTIN_FUNCTION, "int setStrInt(char * _s,int val)", nullptr, nullptr, pi615, nullptr, nullptr},  // 643 [21]
    {BUILTIN_FUNCTION, "int setStrEngInt(char * _s,int val)", nullptr, nullptr, pi616, nullptr, nullptr},  // 644 [21]
    {BUILTIN_FUNCTION, "int addStrInt(char * _s,int pos,int val)", nullptr, nullptr, pi617, nullptr, nullptr},  // 645 [21]
    {BUILTIN_FUNCTION, "int addStrEngInt(char * _s,int pos,int val)", nullptr, nullptr, pi618, nullptr, nullptr},  // 646 [21]
    {BUILTIN_FUNCTION, "int setStrFloat(char * _s,float val)", nullptr, nullptr, pi619, nullptr, nullptr},  // 647 [21]
    {BUILTIN_FUNCTION, "int setStrEngFloat(char * _s,float val)", nullptr, nullptr, pi620, nullptr, nullptr},  // 648 [21]
    {BUILTIN_FUNCTION, "int stradd(char *dest,int c)", nullptr, nullptr, pi621, nullptr, nullptr},  // 649 [21]
    {BUILTIN_FUNCTION, "int strcompareofs(char * _str,int ofs,char * _cmp)", nullptr, nullptr, pi622, nullptr, nullptr},  // 650 [21]
    {BUILTIN_FUNCTION, "int strarraycompare(char * _s,int ofs,char * _vars,int nvars,int len)", nullptr, nullptr, pi623, nullptr, nullptr},  // 651 [21]
    {BUILTIN_FUNCTION, "int getStringDico(int dico,char * _array,int size,int n)", nullptr, nullptr, pi624, nullptr, nullptr},  // 652 [21]
    {BUILTIN_FUNCTION, "int setMotDico(int dico,char * _mot,int tag)", nullptr, nullptr, pi625, nullptr, nullptr},  // 653 [21]
    {BUILTIN_FUNCTION, "int getMotDico(int dico,char * _mot)", nullptr, nullptr, pi626, nullptr, nullptr},  // 654 [21]
    {BUILTIN_FUNCTION, "int getMotDicoOfs(int dico,char * _mot,int ofs)", nullptr, nullptr, pi627, nullptr, nullptr},  // 655 [21]
    {BUILTIN_FUNCTION, "int getTruncMotDicoOfs(int dico,char * _mot,int ofs)", nullptr, nullptr, pi628, nullptr, nullptr},  // 656 [21]
    {BUILTIN_FUNCTION, "int initDico(int dico)", nullptr, nullptr, pi629, nullptr, nullptr},  // 657 [21]
    {BUILTIN_FUNCTION, "int initArrayDico(int dico,char * _vars,int nvars,int len)", nullptr, nullptr, pi630, nullptr, nullptr},  // 658 [21]
    {BUILTIN_FUNCTION, "int scanInt(char *_src)", nullptr, nullptr, pi631, nullptr, nullptr},  // 659 [21]
    {BUILTIN_FUNCTION, "float scanFloat(char *_src)", nullptr, nullptr, nullptr, pf632, nullptr},  // 660 [21]
    {BUILTIN_FUNCTION, "int strClean(char *str)", nullptr, nullptr, pi633, nullptr, nullptr},  // 661 [21]
    {BUILTIN_FUNCTION, "int getVariableIndex(char *_name)", nullptr, nullptr, pi634, nullptr, nullptr},  // 662 [21]
    {BUILTIN_FUNCTION, "int getVariableGlobaleIndex(char *_name)", nullptr, nullptr, pi635, nullptr, nullptr},  // 663 [21]
    {BUILTIN_FUNCTION, "int setMemi(int nvar,int offset,int value,int nb)", nullptr, nullptr, pi636, nullptr, nullptr},  // 664 [21]
    {BUILTIN_FUNCTION, "int setMemf(int nvar,int offset,float value,int nb)", nullptr, nullptr, pi637, nullptr, nullptr},  // 665 [21]
    {BUILTIN_FUNCTION, "int setgMemi(int nvar,int offset,int value,int nb)", nullptr, nullptr, pi638, nullptr, nullptr},  // 666 [21]
    {BUILTIN_FUNCTION, "int setgMemf(int nvar,int offset,float value,int nb)", nullptr, nullptr, pi639, nullptr, nullptr},  // 667 [21]
    {BUILTIN_FUNCTION, "int copyMemi(int nvar1,int offset1,int nvar2,int offset2,int nb)", nullptr, nullptr, pi640, nullptr, nullptr},  // 668 [21]
    {BUILTIN_FUNCTION, "int copyMemf(int nvar1,int offset1,int nvar2,int offset2,int nb)", nullptr, nullptr, pi641, nullptr, nullptr},  // 669 [21]
    {BUILTIN_FUNCTION, "int copygMemi(int nvar1,int offset1,int nvar2,int offset2,int nb)", nullptr, nullptr, pi642, nullptr, nullptr},  // 670 [21]
    {BUILTIN_FUNCTION, "int copygMemf(int nvar1,int offset1,int nvar2,int offset2,int nb)", nullptr, nullptr, pi643, nullptr, nullptr},  // 671 [21]
    {BUILTIN_FUNCTION, "int getPtr(char *_name)", nullptr, nullptr, pi644, nullptr, nullptr},  // 672 [21]
    {BUILTIN_FUNCTION, "int getFunctionPtr(char *_sfn)", nullptr, nullptr, pi645, nullptr, nullptr},  // 673 [21]
    {BUILTIN_FUNCTION, "int setMemoryi(int nvar,int offset,int value,int nb)", nullptr, nullptr, pi646, nullptr, nullptr},  // 674 [21]
    {BUILTIN_FUNCTION, "int setMemoryf(int nvar,int offset,float value,int nb)", nullptr, nullptr, pi647, nullptr, nullptr},  // 675 [21]
    {BUILTIN_FUNCTION, "int copyMemory(int nvar1,int offset1,int nvar2,int offset2,int nb)", nullptr, nullptr, pi648, nullptr, nullptr},  // 676 [21]
    {BUILTIN_FUNCTION, "int bubbleSort(char * _tab_n,char * _tab_z,int nb)", nullptr, nullptr, nullptr, nullptr, pc649},  // 677 [21]
    {BUILTIN_FUNCTION, "int spriteReset()", nullptr, nullptr, pi650, nullptr, nullptr},  // 678 [13]
    {BUILTIN_FUNCTION, "int spriteAdd(char * _name,int nt,float xm1,float ym1,float xm2,float ym2)", nullptr, nullptr, pi651, nullptr, nullptr},  // 679 [13]
    {BUILTIN_FUNCTION, "int spriteId(char * _name)", nullptr, nullptr, pi652, nullptr, nullptr},  // 680 [13]
    {BUILTIN_FUNCTION, "float spriteGetWidth(char *_name)", nullptr, nullptr, nullptr, pf653, nullptr},  // 681 [13]
    {BUILTIN_FUNCTION, "float spriteGetHeight(char *_name)", nullptr, nullptr, nullptr, pf654, nullptr},  // 682 [13]
    {BUILTIN_FUNCTION, "float spriteGetWidthById(int id)", nullptr, nullptr, nullptr, pf655, nullptr},  // 683 [13]
    {BUILTIN_FUNCTION, "float spriteGetHeightById(int id)", nullptr, nullptr, nullptr, pf656, nullptr},  // 684 [13]
    {BUILTIN_FUNCTION, "int spriteDraw(char * _name,int x,int y,int w,int h,float r,float g,float b,float a)", nullptr, nullptr, pi657, nullptr, nullptr},  // 685 [13]
    {BUILTIN_FUNCTION, "int spriteDrawRot(char * _name,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", nullptr, nullptr, pi658, nullptr, nullptr},  // 686 [13]
    {BUILTIN_FUNCTION, "int spriteDrawId(int id,int x,int y,int w,int h,float r,float g,float b,float a)", nullptr, nullptr, pi659, nullptr, nullptr},  // 687 [13]
    {BUILTIN_FUNCTION, "int spriteDrawRotId(int id,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", nullptr, nullptr, pi660, nullptr, nullptr},  // 688 [13]
    {BUILTIN_FUNCTION, "int sceneIdWorld(int n)", nullptr, nullptr, pi661, nullptr, nullptr},  // 689 [13]
    {BUILTIN_FUNCTION, "int sceneIdAdded(int n)", nullptr, nullptr, pi662, nullptr, nullptr},  // 690 [13]
    {BUILTIN_FUNCTION, "int setCurrentPath(char * dir)", nullptr, nullptr, pi663, nullptr, nullptr},  // 691 [21]
    {BUILTIN_FUNCTION, "int insideAddFile(char * filename)", nullptr, nullptr, pi664, nullptr, nullptr},  // 692 [21]
    {BUILTIN_FUNCTION, "int filenameRelative(char * _fname)", nullptr, nullptr, pi665, nullptr, nullptr},  // 693 [21]
    {BUILTIN_FUNCTION, "int filenameExtension(char * _fname,char * _ext)", nullptr, nullptr, pi666, nullptr, nullptr},  // 694 [21]
    {BUILTIN_FUNCTION, "int fileReadText(char *_fname,char * _var)", nullptr, nullptr, pi667, nullptr, nullptr},  // 695 [21]
    {BUILTIN_FUNCTION, "int fileOpen(char *_fname,int rw)", nullptr, nullptr, pi668, nullptr, nullptr},  // 696 [21]
    {BUILTIN_FUNCTION, "int fileOpenPath(char *_fname,int rw)", nullptr, nullptr, pi669, nullptr, nullptr},  // 697 [21]
    {BUILTIN_FUNCTION, "int fileOpenTemporary(char *_fname,int rw)", nullptr, nullptr, pi670, nullptr, nullptr},  // 698 [21]
    {BUILTIN_FUNCTION, "int fileTemporary(char * _dirname)", nullptr, nullptr, pi671, nullptr, nullptr},  // 699 [21]
    {BUILTIN_FUNCTION, "int fileClose(int file)", nullptr, nullptr, pi672, nullptr, nullptr},  // 700 [21]
    {BUILTIN_FUNCTION, "int fileExists(char *_fname)", nullptr, nullptr, pi673, nullptr, nullptr},  // 701 [21]
    {BUILTIN_FUNCTION, "int fileRead(int file,char * _var)", nullptr, nullptr, pi674, nullptr, nullptr},  // 702 [21]
    {BUILTIN_FUNCTION, "int fullPathFileExist(char * _fname)", nullptr, nullptr, pi675, nullptr, nullptr},  // 703 [21]
    {BUILTIN_FUNCTION, "int temporaryFileExists(char * _fname)", nullptr, nullptr, pi676, nullptr, nullptr},  // 704 [21]
    {BUILTIN_FUNCTION, "int fileGetS(int file,char * _var)", nullptr, nullptr, pi677, nullptr, nullptr},  // 705 [21]
    {BUILTIN_FUNCTION, "int filePutS(int file,char * _var)", nullptr, nullptr, pi678, nullptr, nullptr},  // 706 [21]
    {BUILTIN_FUNCTION, "int fileScan(int file,char * _var)", nullptr, nullptr, pi679, nullptr, nullptr},  // 707 [21]
    {BUILTIN_FUNCTION, "int fileWrite(int file,char * _var)", nullptr, nullptr, pi680, nullptr, nullptr},  // 708 [21]
    {BUILTIN_FUNCTION, "int fileSeek(int file,int pos)", nullptr, nullptr, pi681, nullptr, nullptr},  // 709 [21]
    {BUILTIN_FUNCTION, "int fileSize(int file)", nullptr, nullptr, pi682, nullptr, nullptr},  // 710 [21]
    {BUILTIN_FUNCTION, "int blockRead(int file,char * _var,int size)", nullptr, nullptr, pi683, nullptr, nullptr},  // 711 [21]
    {BUILTIN_FUNCTION, "int blockWrite(int file,char * _var,int size)", nullptr, nullptr, pi684, nullptr, nullptr},  // 712 [21]
    {BUILTIN_FUNCTION, "int fileReadClonesData(int file)", nullptr, nullptr, pi685, nullptr, nullptr},  // 713 [21]
    {BUILTIN_FUNCTION, "int fileWriteClonesData(int file)", nullptr, nullptr, pi686, nullptr, nullptr},  // 714 [21]
    {BUILTIN_FUNCTION, "int fileReadMachineState(int file)", nullptr, nullptr, pi687, nullptr, nullptr},  // 715 [21]
    {BUILTIN_FUNCTION, "int fileWriteMachineState(int file)", nullptr, nullptr, pi688, nullptr, nullptr},  // 716 [21]
    {BUILTIN_FUNCTION, "int fileReadMachineStateZlib(int file)", nullptr, nullptr, pi689, nullptr, nullptr},  // 717 [21]
    {BUILTIN_FUNCTION, "int fileWriteMachineStateZlib(int file)", nullptr, nullptr, pi690, nullptr, nullptr},  // 718 [21]
    {BUILTIN_FUNCTION, "int memReadMachineStateZlib(char *_svar)", nullptr, nullptr, pi691, nullptr, nullptr},  // 719 [21]
    {BUILTIN_FUNCTION, "int memWriteMachineStateZlib(char *_svar)", nullptr, nullptr, pi692, nullptr, nullptr},  // 720 [21]
    {BUILTIN_FUNCTION, "int logMachineState()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 721
    {BUILTIN_FUNCTION, "int logScript(int toggle)", nullptr, nullptr, pi693, nullptr, nullptr},  // 722 [21]
    {BUILTIN_FUNCTION, "int fileReadMachineStateExcept(int file,char *list,int size,int nb)", nullptr, nullptr, pi694, nullptr, nullptr},  // 723 [21]
    {BUILTIN_FUNCTION, "int fileWriteMachineStateExcept(int file,char *list,int size,int nb)", nullptr, nullptr, pi695, nullptr, nullptr},  // 724 [21]
    {BUILTIN_FUNCTION, "int fileReadLinkedLists(int file)", nullptr, nullptr, pi696, nullptr, nullptr},  // 725 [21]
    {BUILTIN_FUNCTION, "int fileWriteLinkedLists(int file)", nullptr, nullptr, pi697, nullptr, nullptr},  // 726 [21]
    {BUILTIN_FUNCTION, "int temporaryFilename(char * dest,char * name)", nullptr, nullptr, pi698, nullptr, nullptr},  // 727 [21]
    {BUILTIN_FUNCTION, "int Compress(char *src,int size,char *dest)", nullptr, nullptr, pi699, nullptr, nullptr},  // 728 [21]
    {BUILTIN_FUNCTION, "int Uncompress(char *src,int compressedsize,int size,char *dest)", nullptr, nullptr, pi700, nullptr, nullptr},  // 729 [21]
    {BUILTIN_FUNCTION, "int RedUvizuzClean()", nullptr, nullptr, pi701, nullptr, nullptr},  // 730 [15]
    {BUILTIN_FUNCTION, "int RedUvizuzAdd(char *op)", nullptr, nullptr, pi702, nullptr, nullptr},  // 731 [15]
    {BUILTIN_FUNCTION, "int RedUvizuzDo()", nullptr, nullptr, pi703, nullptr, nullptr},  // 732 [15]
    {BUILTIN_FUNCTION, "int SceneClean(int wo,int woadd,int veg,int textures,int light)", nullptr, nullptr, pi704, nullptr, nullptr},  // 733 [13]
    {BUILTIN_FUNCTION, "int backupSceneData()", nullptr, nullptr, pi705, nullptr, nullptr},  // 734 [13]
    {BUILTIN_FUNCTION, "int restoreSceneData()", nullptr, nullptr, pi706, nullptr, nullptr},  // 735 [13]
    {BUILTIN_FUNCTION, "int cleanSceneData()", nullptr, nullptr, pi707, nullptr, nullptr},  // 736 [13]
    {BUILTIN_FUNCTION, "int createVertexBufferAdded(int n)", nullptr, nullptr, pi708, nullptr, nullptr},  // 737 [13]
    {BUILTIN_FUNCTION, "int recreateVertexBufferAddedFaceNormals(int add)", nullptr, nullptr, pi709, nullptr, nullptr},  // 738 [13]
    {BUILTIN_FUNCTION, "int recreateVertexBufferFaceNormals(int wo)", nullptr, nullptr, pi710, nullptr, nullptr},  // 739 [13]
    {BUILTIN_FUNCTION, "int createSurfaceAdded(int add,int coef1,int coef2,int nt,int ntenv,char *scriptfn,char *scriptmisc)", nullptr, nullptr, pi711, nullptr, nullptr},  // 740 [13]
    {BUILTIN_FUNCTION, "int setAddedEnvTexture(int add,int nt)", nullptr, nullptr, pi712, nullptr, nullptr},  // 741 [13]
    {BUILTIN_FUNCTION, "int setAddedGlass(int add)", nullptr, nullptr, pi713, nullptr, nullptr},  // 742 [13]
    {BUILTIN_FUNCTION, "int setAddedEnvMapping(int add)", nullptr, nullptr, pi714, nullptr, nullptr},  // 743 [13]
    {BUILTIN_FUNCTION, "int setAddedBasic(int add)", nullptr, nullptr, pi715, nullptr, nullptr},  // 744 [13]
    {BUILTIN_FUNCTION, "int setAddedSecondary(int add,int status)", nullptr, nullptr, pi716, nullptr, nullptr},  // 745 [13]
    {BUILTIN_FUNCTION, "int setColorQuad(float r,float g,float b)", nullptr, nullptr, pi717, nullptr, nullptr},  // 746 [13]
    {BUILTIN_FUNCTION, "int setColorQuadRGBA(float r,float g,float b,float a)", nullptr, nullptr, pi718, nullptr, nullptr},  // 747 [13]
    {BUILTIN_FUNCTION, "int setColorQuad2(float r,float g,float b)", nullptr, nullptr, pi719, nullptr, nullptr},  // 748 [13]
    {BUILTIN_FUNCTION, "int setColorQuadRGBA2(float r,float g,float b,float a)", nullptr, nullptr, pi720, nullptr, nullptr},  // 749 [13]
    {BUILTIN_FUNCTION, "int drawBrouillard(float z,float r,float g,float b,float a,int nt)", nullptr, nullptr, pi721, nullptr, nullptr},  // 750 [13]
    {BUILTIN_FUNCTION, "float calculateExposition(int nt)", nullptr, nullptr, nullptr, pf722, nullptr},  // 751 [13]
    {BUILTIN_FUNCTION, "int globalFSR(int onoff,float rcas)", nullptr, nullptr, pi723, nullptr, nullptr},  // 752 [13]
    {BUILTIN_FUNCTION, "int quadExposure(int nt,int x,int y,int w,int h,float prm1,float prm2)", nullptr, nullptr, pi724, nullptr, nullptr},  // 753 [13]
    {BUILTIN_FUNCTION, "int QuadExposure(int nt,int x,int y,int w,int h,float prm1,float prm2)", nullptr, nullptr, pi725, nullptr, nullptr},  // 754 [13]
    {BUILTIN_FUNCTION, "int quadFSRExposure(int nt,int w,int h,int srcw,int srch,float rcas,float prm1,float prm2)", nullptr, nullptr, pi726, nullptr, nullptr},  // 755 [13]
    {BUILTIN_FUNCTION, "int QuadFSRExposure(int nt,int w,int h,int srcw,int srch,float rcas,float prm1,float prm2)", nullptr, nullptr, pi727, nullptr, nullptr},  // 756 [13]
    {BUILTIN_FUNCTION, "int quadFSR(int nt,int w,int h,int srcw,int srch,float rcas)", nullptr, nullptr, pi728, nullptr, nullptr},  // 757 [13]
    {BUILTIN_FUNCTION, "int QuadFSR(int nt,int w,int h,int srcw,int srch,float rcas)", nullptr, nullptr, pi729, nullptr, nullptr},  // 758 [13]
    {BUILTIN_FUNCTION, "int quadFSRDim(int nt,int w,int h,int srcw,int srch,float rcas)", nullptr, nullptr, pi730, nullptr, nullptr},  // 759 [13]
    {BUILTIN_FUNCTION, "int QuadFSRDim(int nt,int w,int h,int srcw,int srch,float rcas)", nullptr, nullptr, pi731, nullptr, nullptr},  // 760 [13]
    {BUILTIN_FUNCTION, "int quadBase(int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi732, nullptr, nullptr},  // 761 [13]
    {BUILTIN_FUNCTION, "int QuadNA(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi733, nullptr, nullptr},  // 762 [13]
    {BUILTIN_FUNCTION, "int QuadGradient(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,int hv)", nullptr, nullptr, pi734, nullptr, nullptr},  // 763 [13]
    {BUILTIN_FUNCTION, "int QuadFour(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,float cx,float cy,float dx,float dy)", nullptr, nullptr, pi735, nullptr, nullptr},  // 764 [13]
    {BUILTIN_FUNCTION, "int QuadZBUFFER(int dest,int x,int y,int w,int h,int src,int fromx,int fromy,int fromw,int fromh)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 765
    {BUILTIN_FUNCTION, "int Quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi736, nullptr, nullptr},  // 766 [13]
    {BUILTIN_FUNCTION, "int QuadBlend(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi737, nullptr, nullptr},  // 767 [13]
    {BUILTIN_FUNCTION, "int QuadBlendColor(int nt,int x,int y,int w,int h,float r,float g,float b,float a)", nullptr, nullptr, pi738, nullptr, nullptr},  // 768 [13]
    {BUILTIN_FUNCTION, "int QuadZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi739, nullptr, nullptr},  // 769 [13]
    {BUILTIN_FUNCTION, "int QuadBlendZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi740, nullptr, nullptr},  // 770 [13]
    {BUILTIN_FUNCTION, "int QuadBlendZNoMapNoTex(int x,int y,float z,int w,int h)", nullptr, nullptr, pi741, nullptr, nullptr},  // 771 [13]
    {BUILTIN_FUNCTION, "int QuadBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float r,float g,float b,float a)", nullptr, nullptr, pi742, nullptr, nullptr},  // 772 [13]
    {BUILTIN_FUNCTION, "int QuadRotBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float r,float g,float b,float a)", nullptr, nullptr, pi743, nullptr, nullptr},  // 773 [13]
    {BUILTIN_FUNCTION, "int QuadRotBlendColor(int nt,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", nullptr, nullptr, pi744, nullptr, nullptr},  // 774 [13]
    {BUILTIN_FUNCTION, "int QuadRotBlendColorMZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", nullptr, nullptr, pi745, nullptr, nullptr},  // 775 [13]
    {BUILTIN_FUNCTION, "int QuadRotBlendColorM(int nt,int x,int y,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", nullptr, nullptr, pi746, nullptr, nullptr},  // 776 [13]
    {BUILTIN_FUNCTION, "int quadNA(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi747, nullptr, nullptr},  // 777 [13]
    {BUILTIN_FUNCTION, "int quadGradient(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,int hv)", nullptr, nullptr, pi748, nullptr, nullptr},  // 778 [13]
    {BUILTIN_FUNCTION, "int quadFour(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,float cx,float cy,float dx,float dy)", nullptr, nullptr, pi749, nullptr, nullptr},  // 779 [13]
    {BUILTIN_FUNCTION, "int quadZBUFFER(int dest,int x,int y,int w,int h,int src,int fromx,int fromy,int fromw,int fromh)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 780
    {BUILTIN_FUNCTION, "int quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi750, nullptr, nullptr},  // 781 [13]
    {BUILTIN_FUNCTION, "int quadBlend(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi751, nullptr, nullptr},  // 782 [13]
    {BUILTIN_FUNCTION, "int quadBlendColor(int nt,int x,int y,int w,int h,float r,float g,float b,float a)", nullptr, nullptr, pi752, nullptr, nullptr},  // 783 [13]
    {BUILTIN_FUNCTION, "int quadZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi753, nullptr, nullptr},  // 784 [13]
    {BUILTIN_FUNCTION, "int quadBlendZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", nullptr, nullptr, pi754, nullptr, nullptr},  // 785 [13]
    {BUILTIN_FUNCTION, "int quadBlendZNoMapNoTex(int x,int y,float z,float rhw,int w,int h)", nullptr, nullptr, pi755, nullptr, nullptr},  // 786 [13]
    {BUILTIN_FUNCTION, "int quadBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float r,float g,float b,float a)", nullptr, nullptr, pi756, nullptr, nullptr},  // 787 [13]
    {BUILTIN_FUNCTION, "int quadRotBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float r,float g,float b,float a)", nullptr, nullptr, pi757, nullptr, nullptr},  // 788 [13]
    {BUILTIN_FUNCTION, "int quadRotBlendColor(int nt,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", nullptr, nullptr, pi758, nullptr, nullptr},  // 789 [13]
    {BUILTIN_FUNCTION, "int quadRotBlendColorMZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", nullptr, nullptr, pi759, nullptr, nullptr},  // 790 [13]
    {BUILTIN_FUNCTION, "int quadRotBlendColorM(int nt,int x,int y,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", nullptr, nullptr, pi760, nullptr, nullptr},  // 791 [13]
    {BUILTIN_FUNCTION, "int line(float x1,float y1,float x2,float y2,float r,float g,float b)", nullptr, nullptr, pi761, nullptr, nullptr},  // 792 [13]
    {BUILTIN_FUNCTION, "int linealpha(float x1,float y1,float x2,float y2,float r,float g,float b,float a)", nullptr, nullptr, pi762, nullptr, nullptr},  // 793 [13]
    {BUILTIN_FUNCTION, "int line3d(vector a,vector b,float r,float g,float b)", nullptr, nullptr, pi763, nullptr, nullptr},  // 794 [13]
    {BUILTIN_FUNCTION, "int setPointCloudSize(int R)", nullptr, nullptr, pi764, nullptr, nullptr},  // 795 [15]
    {BUILTIN_FUNCTION, "int setPointCloudTexture(int nt)", nullptr, nullptr, pi765, nullptr, nullptr},  // 796 [15]
    {BUILTIN_FUNCTION, "int setupDrawReflectionsDynamicLights(int onoff)", nullptr, nullptr, pi766, nullptr, nullptr},  // 797 [13]
    {BUILTIN_FUNCTION, "int setupDrawReflectionsSecondaries(int onoff)", nullptr, nullptr, pi767, nullptr, nullptr},  // 798 [13]
    {BUILTIN_FUNCTION, "int setupDrawReflectionsClones(int onoff)", nullptr, nullptr, pi768, nullptr, nullptr},  // 799 [13]
    {BUILTIN_FUNCTION, "int getRealRandom(int range)", nullptr, nullptr, pi769, nullptr, nullptr},  // 800 [21]
    {BUILTIN_FUNCTION, "int setClipBoard(char *var)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 801
    {BUILTIN_FUNCTION, "int toggleClipBoardln(int onoff)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 802
    {BUILTIN_FUNCTION, "int setStringClipBoard(char *s)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 803
    {BUILTIN_FUNCTION, "int addStringClipBoard(char *s)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 804
    {BUILTIN_FUNCTION, "int addStringClipBoardln(char *s)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 805
    {BUILTIN_FUNCTION, "int setDT(float value)", nullptr, nullptr, pi770, nullptr, nullptr},  // 806 [21]
    {BUILTIN_FUNCTION, "float getDT()", nullptr, nullptr, nullptr, pf771, nullptr},  // 807 [21]
    {BUILTIN_FUNCTION, "int freeVideo(int nv)", nullptr, nullptr, pi772, nullptr, nullptr},  // 808 [13]
    {BUILTIN_FUNCTION, "int freeAllVideos()", nullptr, nullptr, pi773, nullptr, nullptr},  // 809 [13]
    {BUILTIN_FUNCTION, "int loadVideo(int nv,char *fname)", nullptr, nullptr, pi774, nullptr, nullptr},  // 810 [13]
    {BUILTIN_FUNCTION, "int frameVideo(int nv,int ntex,int n)", nullptr, nullptr, pi775, nullptr, nullptr},  // 811 [13]
    {BUILTIN_FUNCTION, "int frameVideoDirect(int nv,int ntex,int n)", nullptr, nullptr, pi776, nullptr, nullptr},  // 812 [13]
    {BUILTIN_FUNCTION, "int frameVideoDirectInterpolate(int nv,int ntex,float time)", nullptr, nullptr, pi777, nullptr, nullptr},  // 813 [13]
    {BUILTIN_FUNCTION, "int frameVideoDirectInterpolate8x16y(int nv,int ntex,float time)", nullptr, nullptr, pi778, nullptr, nullptr},  // 814 [13]
    {BUILTIN_FUNCTION, "int nbFramesVideo(int nv)", nullptr, nullptr, pi779, nullptr, nullptr},  // 815 [13]
    {BUILTIN_FUNCTION, "int frameVideoMipMap(int prm)", nullptr, nullptr, pi780, nullptr, nullptr},  // 816 [13]
    {BUILTIN_FUNCTION, "int frameVideoPrecalc(int nv,int flags)", nullptr, nullptr, pi781, nullptr, nullptr},  // 817 [13]
    {BUILTIN_FUNCTION, "int frameClear(int ntex)", nullptr, nullptr, pi782, nullptr, nullptr},  // 818 [13]
    {BUILTIN_FUNCTION, "int frameVideoMap(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4)", nullptr, nullptr, pi783, nullptr, nullptr},  // 819 [13]
    {BUILTIN_FUNCTION, "int frameVideoMapFloats(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4)", nullptr, nullptr, pi784, nullptr, nullptr},  // 820 [13]
    {BUILTIN_FUNCTION, "int quadMerge8x16y(int nt,int nt2,float t)", nullptr, nullptr, pi785, nullptr, nullptr},  // 821 [13]
    {BUILTIN_FUNCTION, "int freeGIF(int nv)", nullptr, nullptr, pi786, nullptr, nullptr},  // 822 [13]
    {BUILTIN_FUNCTION, "int freeAllGIFs()", nullptr, nullptr, pi787, nullptr, nullptr},  // 823 [13]
    {BUILTIN_FUNCTION, "int loadGIF(int nv,char *fname)", nullptr, nullptr, pi788, nullptr, nullptr},  // 824 [13]
    {BUILTIN_FUNCTION, "int frameGIF(int nv,int ntex,int n)", nullptr, nullptr, pi789, nullptr, nullptr},  // 825 [13]
    {BUILTIN_FUNCTION, "int frameAlphaDarkGIF(int nv,int ntex,int n)", nullptr, nullptr, pi790, nullptr, nullptr},  // 826 [13]
    {BUILTIN_FUNCTION, "int frameGIFAlpha(int nv,int ntex,int n,float alpha)", nullptr, nullptr, pi791, nullptr, nullptr},  // 827 [13]
    {BUILTIN_FUNCTION, "int frameGIFBump(int nv,int ntex,int n)", nullptr, nullptr, pi792, nullptr, nullptr},  // 828 [13]
    {BUILTIN_FUNCTION, "int numframeGIF(int nv,float time)", nullptr, nullptr, pi793, nullptr, nullptr},  // 829 [13]
    {BUILTIN_FUNCTION, "int frameGIFMap(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4,int dark)", nullptr, nullptr, pi794, nullptr, nullptr},  // 830 [13]
    {BUILTIN_FUNCTION, "int frameGIFMapFloats(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4,int dark)", nullptr, nullptr, pi795, nullptr, nullptr},  // 831 [13]
    {BUILTIN_FUNCTION, "int drawTriangle(float x0,float y0,float x1,float y1,float x2,float y2,float u0,float v0,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", nullptr, nullptr, pi796, nullptr, nullptr},  // 832 [13]
    {BUILTIN_FUNCTION, "int draw3DQuad(vector A,vector B,vector C,vector D,float r,float g,float b,float a)", nullptr, nullptr, pi797, nullptr, nullptr},  // 833 [13]
    {BUILTIN_FUNCTION, "int draw3DQuadUV(vector A,vector B,vector C,vector D,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", nullptr, nullptr, pi798, nullptr, nullptr},  // 834 [13]
    {BUILTIN_FUNCTION, "float calcWorld3DQuad(int wo,float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", nullptr, nullptr, nullptr, pf799, nullptr},  // 835 [13]
    {BUILTIN_FUNCTION, "float calcAdded3DQuad(int wo,float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", nullptr, nullptr, nullptr, pf800, nullptr},  // 836 [13]
    {BUILTIN_FUNCTION, "float calcAllWorld3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", nullptr, nullptr, nullptr, pf801, nullptr},  // 837 [13]
    {BUILTIN_FUNCTION, "float calcAllAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", nullptr, nullptr, nullptr, pf802, nullptr},  // 838 [13]
    {BUILTIN_FUNCTION, "float calcTaggedWorld3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", nullptr, nullptr, nullptr, pf803, nullptr},  // 839 [13]
    {BUILTIN_FUNCTION, "float calcTaggedAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", nullptr, nullptr, nullptr, pf804, nullptr},  // 840 [13]
    {BUILTIN_FUNCTION, "int calcPatchQuad(vector P,vector N,float R,vector A,vector B,vector C,vector D)", nullptr, nullptr, pi805, nullptr, nullptr},  // 841 [15]
    {BUILTIN_FUNCTION, "int point3DQuadPoint(vector res)", nullptr, nullptr, pi806, nullptr, nullptr},  // 842 [13]
    {BUILTIN_FUNCTION, "int point3DQuadNorm(vector res)", nullptr, nullptr, pi807, nullptr, nullptr},  // 843 [13]
    {BUILTIN_FUNCTION, "int point3DQuadTangent(vector res)", nullptr, nullptr, pi808, nullptr, nullptr},  // 844 [13]
    {BUILTIN_FUNCTION, "int point3DQuadCotangent(vector res)", nullptr, nullptr, pi809, nullptr, nullptr},  // 845 [13]
    {BUILTIN_FUNCTION, "int tangent(vector N,vector T)", nullptr, nullptr, pi810, nullptr, nullptr},  // 846 [21]
    {BUILTIN_FUNCTION, "int binormal(vector N,vector B)", nullptr, nullptr, pi811, nullptr, nullptr},  // 847 [21]
    {BUILTIN_FUNCTION, "int getLocalWorld(int wo,float x1,float y1,float x2,float y2,vector G,vector N)", nullptr, nullptr, pi812, nullptr, nullptr},  // 848 [13]
    {BUILTIN_FUNCTION, "int getLocalWorldCalc(int wo,float x1,float y1,float x2,float y2,vector G,vector N)", nullptr, nullptr, pi813, nullptr, nullptr},  // 849 [13]
    {BUILTIN_FUNCTION, "int getLocalAdded(int add,float x1,float y1,float x2,float y2,vector G,vector N)", nullptr, nullptr, pi814, nullptr, nullptr},  // 850 [13]
    {BUILTIN_FUNCTION, "int getLocalAddedCalc(int add,float x1,float y1,float x2,float y2,vector G,vector N)", nullptr, nullptr, pi815, nullptr, nullptr},  // 851 [13]
    {BUILTIN_FUNCTION, "int choose2DPhysics(int n)", nullptr, nullptr, pi816, nullptr, nullptr},  // 852 [15]
    {BUILTIN_FUNCTION, "int init2DPhysics()", nullptr, nullptr, pi817, nullptr, nullptr},  // 853 [15]
    {BUILTIN_FUNCTION, "int free2DPhysics()", nullptr, nullptr, pi817, nullptr, nullptr},  // 854 [15]
    {BUILTIN_FUNCTION, "int addSprite(int nt,float x1,float y1,float x2,float y2,int def,float scale)", nullptr, nullptr, pi818, nullptr, nullptr},  // 855 [15]
    {BUILTIN_FUNCTION, "int translateInstance(float x,float y)", nullptr, nullptr, pi819, nullptr, nullptr},  // 856 [15]
    {BUILTIN_FUNCTION, "int scaleInstance(float sx,float sy)", nullptr, nullptr, pi820, nullptr, nullptr},  // 857 [15]
    {BUILTIN_FUNCTION, "int rotateInstance(float ang)", nullptr, nullptr, pi821, nullptr, nullptr},  // 858 [15]
    {BUILTIN_FUNCTION, "int addJointFixe(int n,float x,float y)", nullptr, nullptr, pi822, nullptr, nullptr},  // 859 [15]
    {BUILTIN_FUNCTION, "int addJoint(int a,int b,float x,float y)", nullptr, nullptr, pi823, nullptr, nullptr},  // 860 [15]
    {BUILTIN_FUNCTION, "int addSpring(int a,int b,float x,float y,float Kl)", nullptr, nullptr, pi824, nullptr, nullptr},  // 861 [15]
    {BUILTIN_FUNCTION, "int addPivot(int a,int b,float x,float y)", nullptr, nullptr, pi825, nullptr, nullptr},  // 862 [15]
    {BUILTIN_FUNCTION, "int addJointFixeLim(int n,float x,float y,float lim)", nullptr, nullptr, pi826, nullptr, nullptr},  // 863 [15]
    {BUILTIN_FUNCTION, "int addJointLim(int a,int b,float x,float y,float lim)", nullptr, nullptr, pi827, nullptr, nullptr},  // 864 [15]
    {BUILTIN_FUNCTION, "int addSpringLim(int a,int b,float x,float y,float Kl,float lim)", nullptr, nullptr, pi828, nullptr, nullptr},  // 865 [15]
    {BUILTIN_FUNCTION, "int addPivotLim(int a,int b,float x,float y,float lim)", nullptr, nullptr, pi829, nullptr, nullptr},  // 866 [15]
    {BUILTIN_FUNCTION, "int delJoint(int a,int b)", nullptr, nullptr, pi830, nullptr, nullptr},  // 867 [15]
    {BUILTIN_FUNCTION, "int delJointFixe(int n)", nullptr, nullptr, pi831, nullptr, nullptr},  // 868 [15]
    {BUILTIN_FUNCTION, "int delJointByIndex(int n)", nullptr, nullptr, pi832, nullptr, nullptr},  // 869 [15]
    {BUILTIN_FUNCTION, "float getJointX(int j)", nullptr, nullptr, nullptr, pf833, nullptr},  // 870 [15]
    {BUILTIN_FUNCTION, "float getJointY(int j)", nullptr, nullptr, nullptr, pf834, nullptr},  // 871 [15]
    {BUILTIN_FUNCTION, "int getJointType(int j)", nullptr, nullptr, pi835, nullptr, nullptr},  // 872 [15]
    {BUILTIN_FUNCTION, "int setClassJoints(int p)", nullptr, nullptr, pi836, nullptr, nullptr},  // 873 [15]
    {BUILTIN_FUNCTION, "int getNbJoints()", nullptr, nullptr, pi837, nullptr, nullptr},  // 874 [15]
    {BUILTIN_FUNCTION, "int addStatic()", nullptr, nullptr, pi838, nullptr, nullptr},  // 875 [15]
    {BUILTIN_FUNCTION, "int addDynamic()", nullptr, nullptr, pi839, nullptr, nullptr},  // 876 [15]
    {BUILTIN_FUNCTION, "int addDynamicBall(float R)", nullptr, nullptr, pi840, nullptr, nullptr},  // 877 [15]
    {BUILTIN_FUNCTION, "int delDynamic(int obj)", nullptr, nullptr, pi841, nullptr, nullptr},  // 878 [15]
    {BUILTIN_FUNCTION, "int delStatic(int obj)", nullptr, nullptr, pi842, nullptr, nullptr},  // 879 [15]
    {BUILTIN_FUNCTION, "int setJointDynamicInstanceObj1(int j)", nullptr, nullptr, pi843, nullptr, nullptr},  // 880 [15]
    {BUILTIN_FUNCTION, "int setJointDynamicInstanceObj2(int j)", nullptr, nullptr, pi844, nullptr, nullptr},  // 881 [15]
    {BUILTIN_FUNCTION, "int setDynamicInstance(int obj)", nullptr, nullptr, pi845, nullptr, nullptr},  // 882 [15]
    {BUILTIN_FUNCTION, "int setStaticInstance(int obj)", nullptr, nullptr, pi846, nullptr, nullptr},  // 883 [15]
    {BUILTIN_FUNCTION, "int add(float x1,float y1,float x2,float y2)", nullptr, nullptr, pi847, nullptr, nullptr},  // 884 [15]
    {BUILTIN_FUNCTION, "int enableCollision(int onoff)", nullptr, nullptr, pi848, nullptr, nullptr},  // 885 [15]
    {BUILTIN_FUNCTION, "int setRestitution(float re)", nullptr, nullptr, pi849, nullptr, nullptr},  // 886 [15]
    {BUILTIN_FUNCTION, "int setFriction(float re)", nullptr, nullptr, pi850, nullptr, nullptr},  // 887 [15]
    {BUILTIN_FUNCTION, "int setMass(float m)", nullptr, nullptr, pi851, nullptr, nullptr},  // 888 [15]
    {BUILTIN_FUNCTION, "int setProp(float x,float y,float w)", nullptr, nullptr, pi852, nullptr, nullptr},  // 889 [15]
    {BUILTIN_FUNCTION, "int setPropVel(float vx,float vy,float vw)", nullptr, nullptr, pi853, nullptr, nullptr},  // 890 [15]
    {BUILTIN_FUNCTION, "int setFalling()", nullptr, nullptr, pi854, nullptr, nullptr},  // 891 [15]
    {BUILTIN_FUNCTION, "int setForce(float fx,float fy)", nullptr, nullptr, pi855, nullptr, nullptr},  // 892 [15]
    {BUILTIN_FUNCTION, "int setElasticity(float el)", nullptr, nullptr, pi856, nullptr, nullptr},  // 893 [15]
    {BUILTIN_FUNCTION, "int setPropDefault(float x,float y,float w)", nullptr, nullptr, pi857, nullptr, nullptr},  // 894 [15]
    {BUILTIN_FUNCTION, "int setPropDefaultDegrees(float x,float y,float w)", nullptr, nullptr, pi858, nullptr, nullptr},  // 895 [15]
    {BUILTIN_FUNCTION, "int center()", nullptr, nullptr, pi859, nullptr, nullptr},  // 896 [15]
    {BUILTIN_FUNCTION, "int setMomentum(float m)", nullptr, nullptr, pi860, nullptr, nullptr},  // 897 [15]
    {BUILTIN_FUNCTION, "int setGravity(float g)", nullptr, nullptr, pi861, nullptr, nullptr},  // 898 [15]
    {BUILTIN_FUNCTION, "int setIter(int it)", nullptr, nullptr, pi862, nullptr, nullptr},  // 899 [21]
    {BUILTIN_FUNCTION, "int reset()", nullptr, nullptr, pi863, nullptr, nullptr},  // 900 [15]
    {BUILTIN_FUNCTION, "int process(float dt)", nullptr, nullptr, pi864, nullptr, nullptr},  // 901 [15]
    {BUILTIN_FUNCTION, "int isBall()", nullptr, nullptr, pi865, nullptr, nullptr},  // 902 [15]
    {BUILTIN_FUNCTION, "float getPropR()", nullptr, nullptr, nullptr, pf866, nullptr},  // 903 [15]
    {BUILTIN_FUNCTION, "float getPropX()", nullptr, nullptr, nullptr, pf867, nullptr},  // 904 [15]
    {BUILTIN_FUNCTION, "float getPropY()", nullptr, nullptr, nullptr, pf868, nullptr},  // 905 [15]
    {BUILTIN_FUNCTION, "float getPropW()", nullptr, nullptr, nullptr, pf869, nullptr},  // 906 [15]
    {BUILTIN_FUNCTION, "float getPropVX()", nullptr, nullptr, nullptr, pf870, nullptr},  // 907 [15]
    {BUILTIN_FUNCTION, "float getPropVY()", nullptr, nullptr, nullptr, pf871, nullptr},  // 908 [15]
    {BUILTIN_FUNCTION, "float getPropVW()", nullptr, nullptr, nullptr, pf872, nullptr},  // 909 [15]
    {BUILTIN_FUNCTION, "int getNBSegments()", nullptr, nullptr, pi873, nullptr, nullptr},  // 910 [15]
    {BUILTIN_FUNCTION, "float getSegmentsBaseX1(int n)", nullptr, nullptr, nullptr, pf874, nullptr},  // 911 [15]
    {BUILTIN_FUNCTION, "float getSegmentsBaseY1(int n)", nullptr, nullptr, nullptr, pf875, nullptr},  // 912 [15]
    {BUILTIN_FUNCTION, "float getSegmentsBaseX2(int n)", nullptr, nullptr, nullptr, pf876, nullptr},  // 913 [15]
    {BUILTIN_FUNCTION, "float getSegmentsBaseY2(int n)", nullptr, nullptr, nullptr, pf877, nullptr},  // 914 [15]
    {BUILTIN_FUNCTION, "float getSegmentsX1(int n)", nullptr, nullptr, nullptr, pf878, nullptr},  // 915 [15]
    {BUILTIN_FUNCTION, "float getSegmentsY1(int n)", nullptr, nullptr, nullptr, pf879, nullptr},  // 916 [15]
    {BUILTIN_FUNCTION, "float getSegmentsX2(int n)", nullptr, nullptr, nullptr, pf880, nullptr},  // 917 [15]
    {BUILTIN_FUNCTION, "float getSegmentsY2(int n)", nullptr, nullptr, nullptr, pf881, nullptr},  // 918 [15]
    {BUILTIN_FUNCTION, "int setPrecisions(float vel,float torque)", nullptr, nullptr, pi882, nullptr, nullptr},  // 919 [15]
    {BUILTIN_FUNCTION, "int isCollisionsGround()", nullptr, nullptr, pi883, nullptr, nullptr},  // 920 [15]
    {BUILTIN_FUNCTION, "int isCollisionsObject()", nullptr, nullptr, pi884, nullptr, nullptr},  // 921 [15]
    {BUILTIN_FUNCTION, "int isStatic()", nullptr, nullptr, pi885, nullptr, nullptr},  // 922 [15]
    {BUILTIN_FUNCTION, "int ResetProgram()", nullptr, nullptr, pi886, nullptr, nullptr},  // 923 [21]
    {BUILTIN_FUNCTION, "int cleanAllFuncs()", nullptr, nullptr, pi887, nullptr, nullptr},  // 924 [21]
    {BUILTIN_FUNCTION, "int cleanMainFuncs()", nullptr, nullptr, pi888, nullptr, nullptr},  // 925 [21]
    {BUILTIN_FUNCTION, "int cleanVariable(char * _name)", nullptr, nullptr, pi889, nullptr, nullptr},  // 926 [21]
    {BUILTIN_FUNCTION, "int getWOByName(char * _name)", nullptr, nullptr, pi890, nullptr, nullptr},  // 927 [13]
    {BUILTIN_FUNCTION, "int getWOByNameNext(char * _name)", nullptr, nullptr, pi891, nullptr, nullptr},  // 928 [13]
    {BUILTIN_FUNCTION, "int checkWOName(int wo,char * _name)", nullptr, nullptr, pi892, nullptr, nullptr},  // 929 [13]
    {BUILTIN_FUNCTION, "int checkMatchWOName(int wo,char * _name)", nullptr, nullptr, pi893, nullptr, nullptr},  // 930 [13]
    {BUILTIN_FUNCTION, "int getWOAddedByName(char * _name)", nullptr, nullptr, pi894, nullptr, nullptr},  // 931 [13]
    {BUILTIN_FUNCTION, "int getWOAddedByNameNext(char * _name)", nullptr, nullptr, pi895, nullptr, nullptr},  // 932 [13]
    {BUILTIN_FUNCTION, "int checkWOAddedName(int wo,char * _name)", nullptr, nullptr, pi896, nullptr, nullptr},  // 933 [13]
    {BUILTIN_FUNCTION, "int checkMatchWOAddedName(int wo,char * _name)", nullptr, nullptr, pi897, nullptr, nullptr},  // 934 [13]
    {BUILTIN_FUNCTION, "int getWOAddedName(int wo,char * s)", nullptr, nullptr, pi898, nullptr, nullptr},  // 935 [13]
    {BUILTIN_FUNCTION, "int getWOName(int wo,char * s)", nullptr, nullptr, pi899, nullptr, nullptr},  // 936 [13]
    {BUILTIN_FUNCTION, "int setFullDrawDynamicLight(int onoff)", nullptr, nullptr, pi900, nullptr, nullptr},  // 937 [13]
    {BUILTIN_FUNCTION, "int setNiterRecursDynamicLight(int N)", nullptr, nullptr, pi901, nullptr, nullptr},  // 938 [13]
    {BUILTIN_FUNCTION, "int setFont3DText(char * namefont)", nullptr, nullptr, pi902, nullptr, nullptr},  // 939 [21]
    {BUILTIN_FUNCTION, "int gen3DText(char * _str,int nt,int env,int border,int frontlen,int bonderlen,int strength,int details,float scale)", nullptr, nullptr, pi903, nullptr, nullptr},  // 940 [13]
    {BUILTIN_FUNCTION, "int gen3DTextToAdded(char * _str,int nt,int env,int border,int frontlen,int bonderlen,int strength,int details,float scale)", nullptr, nullptr, pi904, nullptr, nullptr},  // 941 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetVolum()", nullptr, nullptr, pi905, nullptr, nullptr},  // 942 [15]
    {BUILTIN_FUNCTION, "int drawAddedSetMetaball()", nullptr, nullptr, pi906, nullptr, nullptr},  // 943 [15]
    {BUILTIN_FUNCTION, "int drawAddedSet3DText()", nullptr, nullptr, pi907, nullptr, nullptr},  // 944 [13]
    {BUILTIN_FUNCTION, "int drawAddedSet3DTextEdges(int full)", nullptr, nullptr, pi908, nullptr, nullptr},  // 945 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetWO(int wo)", nullptr, nullptr, pi909, nullptr, nullptr},  // 946 [13]
    {BUILTIN_FUNCTION, "int drawMainSceneAddedSetWO(int n)", nullptr, nullptr, pi910, nullptr, nullptr},  // 947 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetVoxel()", nullptr, nullptr, pi911, nullptr, nullptr},  // 948 [15]
    {BUILTIN_FUNCTION, "int drawMainSceneAddedSetVoxel()", nullptr, nullptr, pi912, nullptr, nullptr},  // 949 [15]
    {BUILTIN_FUNCTION, "int drawAddedSetWOTree(int wo)", nullptr, nullptr, pi913, nullptr, nullptr},  // 950 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetWOTree(int wo)", nullptr, nullptr, pi913, nullptr, nullptr},  // 951 [13]
    {BUILTIN_FUNCTION, "int drawCreateVertexBufferDiffuse(int n,int step)", nullptr, nullptr, pi914, nullptr, nullptr},  // 952 [13]
    {BUILTIN_FUNCTION, "int drawFreeVertexBufferDiffuse(int n)", nullptr, nullptr, pi915, nullptr, nullptr},  // 953 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetDiffuseWO(int n)", nullptr, nullptr, pi916, nullptr, nullptr},  // 954 [13]
    {BUILTIN_FUNCTION, "int drawAddedIsMorph(int wo)", nullptr, nullptr, pi917, nullptr, nullptr},  // 955 [13]
    {BUILTIN_FUNCTION, "int drawAddedIsEnvMapping(int wo)", nullptr, nullptr, pi918, nullptr, nullptr},  // 956 [13]
    {BUILTIN_FUNCTION, "int drawAddedIsGlass(int wo)", nullptr, nullptr, pi919, nullptr, nullptr},  // 957 [13]
    {BUILTIN_FUNCTION, "int drawWorldIsMorph(int wo)", nullptr, nullptr, pi920, nullptr, nullptr},  // 958 [13]
    {BUILTIN_FUNCTION, "int drawWorldIsTree(int wo)", nullptr, nullptr, pi921, nullptr, nullptr},  // 959 [13]
    {BUILTIN_FUNCTION, "float drawAddedGetInterpolant()", nullptr, nullptr, nullptr, pf922, nullptr},  // 960 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetWOEdges(int wo)", nullptr, nullptr, pi923, nullptr, nullptr},  // 961 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetWOEdgesSimple(int wo)", nullptr, nullptr, pi924, nullptr, nullptr},  // 962 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetPosition(float x,float y,float z)", nullptr, nullptr, pi925, nullptr, nullptr},  // 963 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetPositionV(vector v)", nullptr, nullptr, pi926, nullptr, nullptr},  // 964 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetScale(float x,float y,float z)", nullptr, nullptr, pi927, nullptr, nullptr},  // 965 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetScaleV(vector v)", nullptr, nullptr, pi928, nullptr, nullptr},  // 966 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetRotation(float x,float y,float z)", nullptr, nullptr, pi929, nullptr, nullptr},  // 967 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetRotationV(vector v)", nullptr, nullptr, pi930, nullptr, nullptr},  // 968 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetMatrix(matrix m)", nullptr, nullptr, pi931, nullptr, nullptr},  // 969 [13]
    {BUILTIN_FUNCTION, "int drawAddedCalculateMatrix()", nullptr, nullptr, pi932, nullptr, nullptr},  // 970 [13]
    {BUILTIN_FUNCTION, "int drawAddedCalculateMatrixSecondary(matrix m)", nullptr, nullptr, pi933, nullptr, nullptr},  // 971 [13]
    {BUILTIN_FUNCTION, "int drawAddedPropMatrix(int prop)", nullptr, nullptr, pi934, nullptr, nullptr},  // 972 [15]
    {BUILTIN_FUNCTION, "int drawAddedAnimMatrix(int add)", nullptr, nullptr, pi935, nullptr, nullptr},  // 973 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetShader(int ns,char *_function)", nullptr, nullptr, pi936, nullptr, nullptr},  // 974 [13]
    {BUILTIN_FUNCTION, "int drawAddedSetShaderPtr(int ns,int fn)", nullptr, nullptr, pi937, nullptr, nullptr},  // 975 [13]
    {BUILTIN_FUNCTION, "int drawAddedDraw()", nullptr, nullptr, pi938, nullptr, nullptr},  // 976 [13]
    {BUILTIN_FUNCTION, "int drawAddedDrawShadows(int nlight)", nullptr, nullptr, pi939, nullptr, nullptr},  // 977 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetWO(int wo)", nullptr, nullptr, pi913, nullptr, nullptr},  // 978 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetPosition(float x,float y,float z)", nullptr, nullptr, pi925, nullptr, nullptr},  // 979 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetPositionV(vector v)", nullptr, nullptr, pi926, nullptr, nullptr},  // 980 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetScale(float x,float y,float z)", nullptr, nullptr, pi927, nullptr, nullptr},  // 981 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetScaleV(vector v)", nullptr, nullptr, pi928, nullptr, nullptr},  // 982 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetRotation(float x,float y,float z)", nullptr, nullptr, pi929, nullptr, nullptr},  // 983 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetRotationV(vector v)", nullptr, nullptr, pi930, nullptr, nullptr},  // 984 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetMatrix(matrix m)", nullptr, nullptr, pi931, nullptr, nullptr},  // 985 [13]
    {BUILTIN_FUNCTION, "int drawTreeCalculateMatrix()", nullptr, nullptr, pi932, nullptr, nullptr},  // 986 [13]
    {BUILTIN_FUNCTION, "int drawTreePropMatrix(int prop)", nullptr, nullptr, pi940, nullptr, nullptr},  // 987 [15]
    {BUILTIN_FUNCTION, "int drawTreeAnimMatrix(int add)", nullptr, nullptr, pi941, nullptr, nullptr},  // 988 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetShader(int ns,char *_function)", nullptr, nullptr, pi942, nullptr, nullptr},  // 989 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetShaderPtr(int ns,int fn)", nullptr, nullptr, pi943, nullptr, nullptr},  // 990 [13]
    {BUILTIN_FUNCTION, "int drawTreeDraw()", nullptr, nullptr, pi944, nullptr, nullptr},  // 991 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetWO(int wo)", nullptr, nullptr, pi945, nullptr, nullptr},  // 992 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetPosition(float x,float y,float z)", nullptr, nullptr, pi925, nullptr, nullptr},  // 993 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetPositionV(vector v)", nullptr, nullptr, pi926, nullptr, nullptr},  // 994 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetScale(float x,float y,float z)", nullptr, nullptr, pi927, nullptr, nullptr},  // 995 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetScaleV(vector v)", nullptr, nullptr, pi928, nullptr, nullptr},  // 996 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetRotation(float x,float y,float z)", nullptr, nullptr, pi929, nullptr, nullptr},  // 997 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetRotationV(vector v)", nullptr, nullptr, pi930, nullptr, nullptr},  // 998 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetMatrix(matrix m)", nullptr, nullptr, pi931, nullptr, nullptr},  // 999 [13]
    {BUILTIN_FUNCTION, "int drawWorldCalculateMatrix()", nullptr, nullptr, pi932, nullptr, nullptr},  // 1000 [13]
    {BUILTIN_FUNCTION, "int drawWorldPropMatrix(int prop)", nullptr, nullptr, pi946, nullptr, nullptr},  // 1001 [15]
    {BUILTIN_FUNCTION, "int drawWorldAnimMatrix(int add)", nullptr, nullptr, pi941, nullptr, nullptr},  // 1002 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetShader(int ns,char *_function)", nullptr, nullptr, pi947, nullptr, nullptr},  // 1003 [13]
    {BUILTIN_FUNCTION, "int drawWorldSetShaderPtr(int ns,int fn)", nullptr, nullptr, pi948, nullptr, nullptr},  // 1004 [13]
    {BUILTIN_FUNCTION, "int drawWorldDraw()", nullptr, nullptr, pi949, nullptr, nullptr},  // 1005 [13]
    {BUILTIN_FUNCTION, "int drawCloneSetWO(int wo)", nullptr, nullptr, pi950, nullptr, nullptr},  // 1006 [13]
    {BUILTIN_FUNCTION, "int drawCloneEdgesSetWO(int wo)", nullptr, nullptr, pi951, nullptr, nullptr},  // 1007 [13]
    {BUILTIN_FUNCTION, "int drawSecondaryCloneSetWO(int scn,int wo)", nullptr, nullptr, pi952, nullptr, nullptr},  // 1008 [13]
    {BUILTIN_FUNCTION, "int drawSecondaryCloneEdgesSetWO(int scn,int wo)", nullptr, nullptr, pi953, nullptr, nullptr},  // 1009 [13]
    {BUILTIN_FUNCTION, "int drawSecondaryAddedSetWO(int scn,int wo)", nullptr, nullptr, pi954, nullptr, nullptr},  // 1010 [13]
    {BUILTIN_FUNCTION, "int drawSecondaryAddedEdgesSetWO(int scn,int wo)", nullptr, nullptr, pi955, nullptr, nullptr},  // 1011 [13]
    {BUILTIN_FUNCTION, "int drawCloneDraw()", nullptr, nullptr, pi956, nullptr, nullptr},  // 1012 [13]
    {BUILTIN_FUNCTION, "int drawCloneGetType()", nullptr, nullptr, pi957, nullptr, nullptr},  // 1013 [13]
    {BUILTIN_FUNCTION, "int drawCloneCalculateMatrix()", nullptr, nullptr, pi932, nullptr, nullptr},  // 1014 [13]
    {BUILTIN_FUNCTION, "int drawCloneSetShader(int ns,char *_function)", nullptr, nullptr, pi958, nullptr, nullptr},  // 1015 [13]
    {BUILTIN_FUNCTION, "int setupWalkBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)", nullptr, nullptr, pi959, nullptr, nullptr},  // 1016 [13]
    {BUILTIN_FUNCTION, "int setupWalkQuadriped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)", nullptr, nullptr, pi960, nullptr, nullptr},  // 1017 [13]
    {BUILTIN_FUNCTION, "int setupRunBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)", nullptr, nullptr, pi961, nullptr, nullptr},  // 1018 [13]
    {BUILTIN_FUNCTION, "int setupRunQuadriped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)", nullptr, nullptr, pi962, nullptr, nullptr},  // 1019 [13]
    {BUILTIN_FUNCTION, "int setupJumpBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)", nullptr, nullptr, pi963, nullptr, nullptr},  // 1020 [13]
    {BUILTIN_FUNCTION, "int addedOnWorldPlacementGround(int add,int wld,vector coo,vector rot)", nullptr, nullptr, pi964, nullptr, nullptr},  // 1021 [15]
    {BUILTIN_FUNCTION, "int addedOnAddedPlacementGround(int add,int addon,vector coo,vector rot,vector cooto,vector rotto)", nullptr, nullptr, pi965, nullptr, nullptr},  // 1022 [15]
    {BUILTIN_FUNCTION, "int addedOnClonePlacementGround(int add,int clone,vector coo,vector rot)", nullptr, nullptr, pi966, nullptr, nullptr},  // 1023 [15]
    {BUILTIN_FUNCTION, "int getEulersMatrix(matrix m,vector eulers)", nullptr, nullptr, pi967, nullptr, nullptr},  // 1024 [21]
    {BUILTIN_FUNCTION, "int getTranslationMatrix(matrix m,vector trans)", nullptr, nullptr, pi968, nullptr, nullptr},  // 1025 [21]
    {BUILTIN_FUNCTION, "int getMatrixBaseVectors(vector ux,vector uz,matrix m)", nullptr, nullptr, pi969, nullptr, nullptr},  // 1026 [21]
    {BUILTIN_FUNCTION, "int getMatrixBaseVectorsOrigin(vector o,vector ux,vector uz,matrix m)", nullptr, nullptr, pi970, nullptr, nullptr},  // 1027 [21]
    {BUILTIN_FUNCTION, "int getEulersBaseVectors(vector ux,vector uz,vector e)", nullptr, nullptr, pi971, nullptr, nullptr},  // 1028 [21]
    {BUILTIN_FUNCTION, "int drawAdded(int n,int nlight)", nullptr, nullptr, pi972, nullptr, nullptr},  // 1029 [13]
    {BUILTIN_FUNCTION, "int drawAddedExt(int n,int nlight)", nullptr, nullptr, pi973, nullptr, nullptr},  // 1030 [13]
    {BUILTIN_FUNCTION, "int drawTreeInterpolateKeys(int key1,int key2,float t)", nullptr, nullptr, pi974, nullptr, nullptr},  // 1031 [13]
    {BUILTIN_FUNCTION, "int drawTreeInterpolateTwoKeys(int k1,int k2,float t1,int sk1,int sk2,float t2,float t)", nullptr, nullptr, pi975, nullptr, nullptr},  // 1032 [13]
    {BUILTIN_FUNCTION, "int drawTreeInterpolateKeysName(char *_namevar,int key1,int key2,float t)", nullptr, nullptr, pi976, nullptr, nullptr},  // 1033 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetEulers(int np,vector v)", nullptr, nullptr, pi977, nullptr, nullptr},  // 1034 [13]
    {BUILTIN_FUNCTION, "int drawTreeGetEulers(int np,vector v)", nullptr, nullptr, pi978, nullptr, nullptr},  // 1035 [13]
    {BUILTIN_FUNCTION, "int drawTreeAddEulers(int np,vector v)", nullptr, nullptr, pi979, nullptr, nullptr},  // 1036 [13]
    {BUILTIN_FUNCTION, "int drawTreeSetTranslate(int np,vector v)", nullptr, nullptr, pi980, nullptr, nullptr},  // 1037 [13]
    {BUILTIN_FUNCTION, "int drawTreeGetTranslate(int np,vector v)", nullptr, nullptr, pi981, nullptr, nullptr},  // 1038 [13]
    {BUILTIN_FUNCTION, "int drawTreeAddTranslate(int np,vector v)", nullptr, nullptr, pi982, nullptr, nullptr},  // 1039 [13]
    {BUILTIN_FUNCTION, "int drawTreeGetRotationPivotBone(int pivot,vector p)", nullptr, nullptr, pi983, nullptr, nullptr},  // 1040 [13]
    {BUILTIN_FUNCTION, "int drawTreeGetPositionPivotBone(int pivot,vector p)", nullptr, nullptr, pi984, nullptr, nullptr},  // 1041 [13]
    {BUILTIN_FUNCTION, "int drawTreeOwnerMatrix(char * _sfn)", nullptr, nullptr, pi985, nullptr, nullptr},  // 1042 [13]
    {BUILTIN_FUNCTION, "int drawAddedInterpolateKeys(int key1,int key2,float t)", nullptr, nullptr, pi986, nullptr, nullptr},  // 1043 [13]
    {BUILTIN_FUNCTION, "int getPositionAnimAdded(int add,vector v)", nullptr, nullptr, pi987, nullptr, nullptr},  // 1044 [13]
    {BUILTIN_FUNCTION, "int getRotationAnimAdded(int add,vector v)", nullptr, nullptr, pi988, nullptr, nullptr},  // 1045 [13]
    {BUILTIN_FUNCTION, "int getMatrixAnimAdded(int add,matrix m)", nullptr, nullptr, pi989, nullptr, nullptr},  // 1046 [13]
    {BUILTIN_FUNCTION, "int setGlowFunction(char *_function_name)", nullptr, nullptr, pi990, nullptr, nullptr},  // 1047 [13]
    {BUILTIN_FUNCTION, "int setPostRenderFunction(char *_function_name)", nullptr, nullptr, pi991, nullptr, nullptr},  // 1048 [13]
    {BUILTIN_FUNCTION, "int setPreRenderFunction(char *_function_name)", nullptr, nullptr, pi992, nullptr, nullptr},  // 1049 [13]
    {BUILTIN_FUNCTION, "int resetDrawFunctions()", nullptr, nullptr, pi993, nullptr, nullptr},  // 1050 [13]
    {BUILTIN_FUNCTION, "int resetSettings()", nullptr, nullptr, pi994, nullptr, nullptr},  // 1051 [21]
    {BUILTIN_FUNCTION, "int setFuncDrawReflectionInterior(char *_fn_name)", nullptr, nullptr, pi995, nullptr, nullptr},  // 1052 [13]
    {BUILTIN_FUNCTION, "int resetAddedTexturesDetails()", nullptr, nullptr, pi996, nullptr, nullptr},  // 1053 [13]
    {BUILTIN_FUNCTION, "int pollAddedTexturesDetails()", nullptr, nullptr, pi997, nullptr, nullptr},  // 1054 [13]
    {BUILTIN_FUNCTION, "int setAddedTexturesDetails(int wo,int state)", nullptr, nullptr, pi998, nullptr, nullptr},  // 1055 [13]
    {BUILTIN_FUNCTION, "int setTexturesDetails(int nt,int state)", nullptr, nullptr, pi999, nullptr, nullptr},  // 1056 [13]
    {BUILTIN_FUNCTION, "int setTextureBumpDetails(int nt,int state,int tex,int bump)", nullptr, nullptr, pi1000, nullptr, nullptr},  // 1057 [13]
    {BUILTIN_FUNCTION, "int getTexturesDetails(int nt)", nullptr, nullptr, pi1001, nullptr, nullptr},  // 1058 [13]
    {BUILTIN_FUNCTION, "int getTextureDetails(int nt)", nullptr, nullptr, pi1001, nullptr, nullptr},  // 1059 [13]
    {BUILTIN_FUNCTION, "int getBumpDetails(int nt)", nullptr, nullptr, pi1002, nullptr, nullptr},  // 1060 [13]
    {BUILTIN_FUNCTION, "int processAddedTexturesDetails(vector p,float r)", nullptr, nullptr, pi1003, nullptr, nullptr},  // 1061 [13]
    {BUILTIN_FUNCTION, "int processClonesTexturesDetails(vector p,float r)", nullptr, nullptr, pi1004, nullptr, nullptr},  // 1062 [13]
    {BUILTIN_FUNCTION, "int resetMethods()", nullptr, nullptr, pi1005, nullptr, nullptr},  // 1063 [21]
    {BUILTIN_FUNCTION, "int toggleMethods(int scene,int clones)", nullptr, nullptr, pi1006, nullptr, nullptr},  // 1064 [21]
    {BUILTIN_FUNCTION, "int toggleWorldMethods(int scene,int clones)", nullptr, nullptr, pi1007, nullptr, nullptr},  // 1065 [13]
    {BUILTIN_FUNCTION, "int toggleCloneMethods(int clones)", nullptr, nullptr, pi1008, nullptr, nullptr},  // 1066 [13]
    {BUILTIN_FUNCTION, "int registerMethod(int add,char * _sfn)", nullptr, nullptr, pi1009, nullptr, nullptr},  // 1067 [21]
    {BUILTIN_FUNCTION, "int registerAddedMethod(int add,char * _sfn)", nullptr, nullptr, pi1010, nullptr, nullptr},  // 1068 [13]
    {BUILTIN_FUNCTION, "int registerWorldMethod(int wo,char * _sfn)", nullptr, nullptr, pi1011, nullptr, nullptr},  // 1069 [13]
    {BUILTIN_FUNCTION, "int registerCloneMethod(int clone,char * _sfn)", nullptr, nullptr, pi1012, nullptr, nullptr},  // 1070 [13]
    {BUILTIN_FUNCTION, "int objectTypeMethod()", nullptr, nullptr, pi1013, nullptr, nullptr},  // 1071 [21]
    {BUILTIN_FUNCTION, "int testSphereVectorIntersect(vector A,vector B,vector O,float R)", nullptr, nullptr, pi1014, nullptr, nullptr},  // 1072 [21]
    {BUILTIN_FUNCTION, "int testSphereMouseIntersect(vector O,float R)", nullptr, nullptr, pi1015, nullptr, nullptr},  // 1073 [21]
    {BUILTIN_FUNCTION, "int getPickVector(vector pick)", nullptr, nullptr, pi1016, nullptr, nullptr},  // 1074 [13]
    {BUILTIN_FUNCTION, "int resetPreShader()", nullptr, nullptr, pi1017, nullptr, nullptr},  // 1075 [13]
    {BUILTIN_FUNCTION, "int resetAfterShader()", nullptr, nullptr, pi1018, nullptr, nullptr},  // 1076 [13]
    {BUILTIN_FUNCTION, "int getPreShaderLightIndex()", nullptr, nullptr, pi1019, nullptr, nullptr},  // 1077 [13]
    {BUILTIN_FUNCTION, "int getPreShaderShadowing()", nullptr, nullptr, pi1020, nullptr, nullptr},  // 1078 [13]
    {BUILTIN_FUNCTION, "int getPreShaderLightType()", nullptr, nullptr, pi1021, nullptr, nullptr},  // 1079 [13]
    {BUILTIN_FUNCTION, "int getPreShaderDetails()", nullptr, nullptr, pi1022, nullptr, nullptr},  // 1080 [13]
    {BUILTIN_FUNCTION, "int setPreShaderAfterTime(char *_sfn)", nullptr, nullptr, pi1023, nullptr, nullptr},  // 1081 [13]
    {BUILTIN_FUNCTION, "int setPreShaderLighting(char *_sfn)", nullptr, nullptr, pi1024, nullptr, nullptr},  // 1082 [13]
    {BUILTIN_FUNCTION, "int setPreShaderDynamic(char *_sfn)", nullptr, nullptr, pi1025, nullptr, nullptr},  // 1083 [13]
    {BUILTIN_FUNCTION, "int setPreShaderExterior(char *_sfn)", nullptr, nullptr, pi1026, nullptr, nullptr},  // 1084 [13]
    {BUILTIN_FUNCTION, "int setPreShaderAfterClones(char *_sfn)", nullptr, nullptr, pi1027, nullptr, nullptr},  // 1085 [13]
    {BUILTIN_FUNCTION, "int setAfterShaderLighting(char *_sfn)", nullptr, nullptr, pi1028, nullptr, nullptr},  // 1086 [13]
    {BUILTIN_FUNCTION, "int setAfterShaderDynamic(char *_sfn)", nullptr, nullptr, pi1029, nullptr, nullptr},  // 1087 [13]
    {BUILTIN_FUNCTION, "int setAfterShaderExterior(char *_sfn)", nullptr, nullptr, pi1030, nullptr, nullptr},  // 1088 [13]
    {BUILTIN_FUNCTION, "int hasardPositions(char *tab,int nb,int dimx,int dimy,int dimz)", nullptr, nullptr, pi1031, nullptr, nullptr},  // 1089 [21]
    {BUILTIN_FUNCTION, "int limitFacesVertexBufferResetAll()", nullptr, nullptr, pi1032, nullptr, nullptr},  // 1090 [13]
    {BUILTIN_FUNCTION, "int limitFacesVertexBuffer(int wo,float limit)", nullptr, nullptr, pi1033, nullptr, nullptr},  // 1091 [13]
    {BUILTIN_FUNCTION, "int startFacesVertexBuffer(int wo,float start)", nullptr, nullptr, pi1034, nullptr, nullptr},  // 1092 [13]
    {BUILTIN_FUNCTION, "int isClonePicked(int clone)", nullptr, nullptr, pi1035, nullptr, nullptr},  // 1093 [13]
    {BUILTIN_FUNCTION, "int witchClonePickedMouse()", nullptr, nullptr, pi1036, nullptr, nullptr},  // 1094 [21]
    {BUILTIN_FUNCTION, "int witchClonePicked(vector A,vector B)", nullptr, nullptr, pi1037, nullptr, nullptr},  // 1095 [13]
    {BUILTIN_FUNCTION, "int resetAllScenesClones()", nullptr, nullptr, pi1038, nullptr, nullptr},  // 1096 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawTime(int scn,int after)", nullptr, nullptr, pi1039, nullptr, nullptr},  // 1097 [13]
    {BUILTIN_FUNCTION, "int resetClones()", nullptr, nullptr, pi1040, nullptr, nullptr},  // 1098 [13]
    {BUILTIN_FUNCTION, "int setCloneDrawEnviro(int clone,int on)", nullptr, nullptr, pi1041, nullptr, nullptr},  // 1099 [13]
    {BUILTIN_FUNCTION, "int setCloneShadow(int clone,int on)", nullptr, nullptr, pi1042, nullptr, nullptr},  // 1100 [13]
    {BUILTIN_FUNCTION, "float getCloneRadius(int clone)", nullptr, nullptr, nullptr, pf1043, nullptr},  // 1101 [13]
    {BUILTIN_FUNCTION, "int setCloneForceDraw(int clone,int draw)", nullptr, nullptr, pi1044, nullptr, nullptr},  // 1102 [13]
    {BUILTIN_FUNCTION, "int setNBClones(int nb)", nullptr, nullptr, pi1045, nullptr, nullptr},  // 1103 [13]
    {BUILTIN_FUNCTION, "int setTemporaryCloneWO(int wo)", nullptr, nullptr, pi1046, nullptr, nullptr},  // 1104 [13]
    {BUILTIN_FUNCTION, "int setCloneWO(int clone,int wo)", nullptr, nullptr, pi1047, nullptr, nullptr},  // 1105 [13]
    {BUILTIN_FUNCTION, "int setCloneWOAsMorph(int clone,int wo)", nullptr, nullptr, pi1048, nullptr, nullptr},  // 1106 [13]
    {BUILTIN_FUNCTION, "int setCloneWOAddedAsMorph(int clone,int add)", nullptr, nullptr, pi1049, nullptr, nullptr},  // 1107 [13]
    {BUILTIN_FUNCTION, "int setCloneWOAsAdditionnal(int clone,int add)", nullptr, nullptr, pi1050, nullptr, nullptr},  // 1108 [13]
    {BUILTIN_FUNCTION, "int setCloneParam(int clone,int p)", nullptr, nullptr, pi1051, nullptr, nullptr},  // 1109 [13]
    {BUILTIN_FUNCTION, "int getCloneParam(int clone)", nullptr, nullptr, pi1052, nullptr, nullptr},  // 1110 [13]
    {BUILTIN_FUNCTION, "int setCloneValue(int clone,int n,int val)", nullptr, nullptr, pi1053, nullptr, nullptr},  // 1111 [13]
    {BUILTIN_FUNCTION, "int setCloneFloatValue(int clone,int n,float val)", nullptr, nullptr, pi1054, nullptr, nullptr},  // 1112 [13]
    {BUILTIN_FUNCTION, "int getCloneValue(int clone,int n)", nullptr, nullptr, pi1055, nullptr, nullptr},  // 1113 [13]
    {BUILTIN_FUNCTION, "float getCloneFloatValue(int clone,int n)", nullptr, nullptr, nullptr, pf1056, nullptr},  // 1114 [13]
    {BUILTIN_FUNCTION, "int setCloneOptimizedOclusion(int clone,float mul)", nullptr, nullptr, pi1057, nullptr, nullptr},  // 1115 [13]
    {BUILTIN_FUNCTION, "int setCloneHeight(int clone,float h)", nullptr, nullptr, pi1058, nullptr, nullptr},  // 1116 [13]
    {BUILTIN_FUNCTION, "int actualCloneDoNotDraw()", nullptr, nullptr, pi1059, nullptr, nullptr},  // 1117 [13]
    {BUILTIN_FUNCTION, "int isDrawingCloneShadows()", nullptr, nullptr, pi1060, nullptr, nullptr},  // 1118 [13]
    {BUILTIN_FUNCTION, "int mapDrawingCloneShadows(int wo)", nullptr, nullptr, pi1061, nullptr, nullptr},  // 1119 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingReflection()", nullptr, nullptr, pi1062, nullptr, nullptr},  // 1120 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingAmbient()", nullptr, nullptr, pi1063, nullptr, nullptr},  // 1121 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingDayLight()", nullptr, nullptr, pi1064, nullptr, nullptr},  // 1122 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingLight()", nullptr, nullptr, pi1065, nullptr, nullptr},  // 1123 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingDynamicLight()", nullptr, nullptr, pi1066, nullptr, nullptr},  // 1124 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingDynamicLightSecondary()", nullptr, nullptr, pi1067, nullptr, nullptr},  // 1125 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingSpot()", nullptr, nullptr, pi1068, nullptr, nullptr},  // 1126 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingSpotMap()", nullptr, nullptr, pi1069, nullptr, nullptr},  // 1127 [13]
    {BUILTIN_FUNCTION, "int isWhileDrawingLightSecondary()", nullptr, nullptr, pi1070, nullptr, nullptr},  // 1128 [13]
    {BUILTIN_FUNCTION, "int alterCloneWorldMatrix(matrix mul,matrix res)", nullptr, nullptr, pi1071, nullptr, nullptr},  // 1129 [13]
    {BUILTIN_FUNCTION, "int alterCloneWorldPaletteMatrix(matrix mul,matrix res)", nullptr, nullptr, pi1072, nullptr, nullptr},  // 1130 [13]
    {BUILTIN_FUNCTION, "int alterCloneWorldPaletteMatrixInterpole(matrix mul,matrix res,float t)", nullptr, nullptr, pi1073, nullptr, nullptr},  // 1131 [13]
    {BUILTIN_FUNCTION, "int setClonePositionBOT(int clone,vector pos,float ang)", nullptr, nullptr, pi1074, nullptr, nullptr},  // 1132 [13]
    {BUILTIN_FUNCTION, "int setClonePositionBOTScale(int clone,vector pos,float ang,float scale)", nullptr, nullptr, pi1075, nullptr, nullptr},  // 1133 [13]
    {BUILTIN_FUNCTION, "int setClonePosition(int clone,float x,float y,float z)", nullptr, nullptr, pi1076, nullptr, nullptr},  // 1134 [13]
    {BUILTIN_FUNCTION, "int setClonePositionV(int clone,vector pos)", nullptr, nullptr, pi1077, nullptr, nullptr},  // 1135 [13]
    {BUILTIN_FUNCTION, "int setCloneScale(int clone,float x,float y,float z)", nullptr, nullptr, pi1078, nullptr, nullptr},  // 1136 [13]
    {BUILTIN_FUNCTION, "int setCloneScaleS(int clone,float s)", nullptr, nullptr, pi1079, nullptr, nullptr},  // 1137 [13]
    {BUILTIN_FUNCTION, "int setClonePositionGround(int clone,float x,float y,float z)", nullptr, nullptr, pi1080, nullptr, nullptr},  // 1138 [13]
    {BUILTIN_FUNCTION, "int setClonePositionGroundV(int clone,vector pos)", nullptr, nullptr, pi1081, nullptr, nullptr},  // 1139 [13]
    {BUILTIN_FUNCTION, "int setCloneRotation(int clone,float x,float y,float z)", nullptr, nullptr, pi1082, nullptr, nullptr},  // 1140 [13]
    {BUILTIN_FUNCTION, "int setCloneRotationV(int clone,vector rot)", nullptr, nullptr, pi1083, nullptr, nullptr},  // 1141 [13]
    {BUILTIN_FUNCTION, "int setCloneOnlyShadow(int clone,int shd)", nullptr, nullptr, pi1084, nullptr, nullptr},  // 1142 [13]
    {BUILTIN_FUNCTION, "int setCloneAnim(int clone,int key1,int key2,float t)", nullptr, nullptr, pi1085, nullptr, nullptr},  // 1143 [13]
    {BUILTIN_FUNCTION, "int setCloneAnimPlus(int clone,int key1,int key2,float t,int node,vector eul)", nullptr, nullptr, pi1086, nullptr, nullptr},  // 1144 [13]
    {BUILTIN_FUNCTION, "int setCloneAnimTwo(int clone,int key1,int key2,float t1,int sndkey1,int sndkey2,float t2,float t)", nullptr, nullptr, pi1087, nullptr, nullptr},  // 1145 [13]
    {BUILTIN_FUNCTION, "int setClonePivotScale(int clone,int np,vector v)", nullptr, nullptr, pi1088, nullptr, nullptr},  // 1146 [13]
    {BUILTIN_FUNCTION, "int setClonePivotEulers(int clone,int np,vector v)", nullptr, nullptr, pi1089, nullptr, nullptr},  // 1147 [13]
    {BUILTIN_FUNCTION, "int getClonePivotEulers(int clone,int np,vector v)", nullptr, nullptr, pi1090, nullptr, nullptr},  // 1148 [13]
    {BUILTIN_FUNCTION, "int addClonePivotEulers(int clone,int np,vector v)", nullptr, nullptr, pi1091, nullptr, nullptr},  // 1149 [13]
    {BUILTIN_FUNCTION, "int setClonePivotTranslate(int clone,int np,vector v)", nullptr, nullptr, pi1092, nullptr, nullptr},  // 1150 [13]
    {BUILTIN_FUNCTION, "int getClonePivotTranslate(int clone,int np,vector v)", nullptr, nullptr, pi1093, nullptr, nullptr},  // 1151 [13]
    {BUILTIN_FUNCTION, "int addClonePivotTranslate(int clone,int np,vector v)", nullptr, nullptr, pi1094, nullptr, nullptr},  // 1152 [13]
    {BUILTIN_FUNCTION, "int setCloneVSParam(int clone,float x,float y,float z,float w)", nullptr, nullptr, pi1095, nullptr, nullptr},  // 1153 [13]
    {BUILTIN_FUNCTION, "int setClonePSParam(int clone,float x,float y,float z,float w)", nullptr, nullptr, pi1096, nullptr, nullptr},  // 1154 [13]
    {BUILTIN_FUNCTION, "int setCloneVSParamV(int clone,vector v,float s)", nullptr, nullptr, pi1097, nullptr, nullptr},  // 1155 [13]
    {BUILTIN_FUNCTION, "int setClonePSParamV(int clone,vector v,float s)", nullptr, nullptr, pi1098, nullptr, nullptr},  // 1156 [13]
    {BUILTIN_FUNCTION, "int setCloneVSParamVNB(int clone,int nb,vector v,float s)", nullptr, nullptr, pi1099, nullptr, nullptr},  // 1157 [13]
    {BUILTIN_FUNCTION, "int setClonePSParamVNB(int clone,int nb,vector v,float s)", nullptr, nullptr, pi1100, nullptr, nullptr},  // 1158 [13]
    {BUILTIN_FUNCTION, "float getCloneVSParam(int clone,int p)", nullptr, nullptr, nullptr, pf1101, nullptr},  // 1159 [13]
    {BUILTIN_FUNCTION, "float getClonePSParam(int clone,int p)", nullptr, nullptr, nullptr, pf1102, nullptr},  // 1160 [13]
    {BUILTIN_FUNCTION, "int getFunctionIndex(char *_sfn)", nullptr, nullptr, pi1103, nullptr, nullptr},  // 1161 [21]
    {BUILTIN_FUNCTION, "int setCloneShader(int wo,int ns,char *_func)", nullptr, nullptr, pi1104, nullptr, nullptr},  // 1162 [13]
    {BUILTIN_FUNCTION, "int setClonePreShader(int clone,char *_func)", nullptr, nullptr, pi1105, nullptr, nullptr},  // 1163 [13]
    {BUILTIN_FUNCTION, "int setClonePreShaderShadows(int clone,char *_func)", nullptr, nullptr, pi1106, nullptr, nullptr},  // 1164 [13]
    {BUILTIN_FUNCTION, "int setCloneShaderPtr(int wo,int ns,int pfunc)", nullptr, nullptr, pi1107, nullptr, nullptr},  // 1165 [13]
    {BUILTIN_FUNCTION, "int setClonePreShaderPtr(int clone,int pfunc)", nullptr, nullptr, pi1108, nullptr, nullptr},  // 1166 [13]
    {BUILTIN_FUNCTION, "int setClonePreShaderPtrParam(int clone,int pfunc,int param)", nullptr, nullptr, pi1109, nullptr, nullptr},  // 1167 [13]
    {BUILTIN_FUNCTION, "int setClonePreShaderShadowsPtr(int clone,int pfunc)", nullptr, nullptr, pi1110, nullptr, nullptr},  // 1168 [13]
    {BUILTIN_FUNCTION, "int setCloneGenerateFBX(int clone,char * _func)", nullptr, nullptr, pi1111, nullptr, nullptr},  // 1169 [13]
    {BUILTIN_FUNCTION, "int setCloneGenerate(int clone,char * _func)", nullptr, nullptr, pi1111, nullptr, nullptr},  // 1170 [13]
    {BUILTIN_FUNCTION, "int setClonePolling(int wo,char *_func)", nullptr, nullptr, pi1112, nullptr, nullptr},  // 1171 [13]
    {BUILTIN_FUNCTION, "int setCloneShaderShadowed(int wo,int ns,char *_func)", nullptr, nullptr, pi1113, nullptr, nullptr},  // 1172 [13]
    {BUILTIN_FUNCTION, "int setClonePollingPtr(int wo,int pfunc)", nullptr, nullptr, pi1114, nullptr, nullptr},  // 1173 [13]
    {BUILTIN_FUNCTION, "int setCloneShaderShadowedPtr(int wo,int ns,int pfunc)", nullptr, nullptr, pi1115, nullptr, nullptr},  // 1174 [13]
    {BUILTIN_FUNCTION, "int getActualCloneIndex()", nullptr, nullptr, pi1116, nullptr, nullptr},  // 1175 [13]
    {BUILTIN_FUNCTION, "int getActualCloneCoo(vector res)", nullptr, nullptr, pi1117, nullptr, nullptr},  // 1176 [13]
    {BUILTIN_FUNCTION, "int getActualCloneRot(vector res)", nullptr, nullptr, pi1118, nullptr, nullptr},  // 1177 [13]
    {BUILTIN_FUNCTION, "int getCloneWO(int clone)", nullptr, nullptr, pi1119, nullptr, nullptr},  // 1178 [13]
    {BUILTIN_FUNCTION, "int getCloneType(int clone)", nullptr, nullptr, pi1120, nullptr, nullptr},  // 1179 [13]
    {BUILTIN_FUNCTION, "int getCloneShader(int clone)", nullptr, nullptr, pi1121, nullptr, nullptr},  // 1180 [13]
    {BUILTIN_FUNCTION, "int getCloneShaderShadow(int clone)", nullptr, nullptr, pi1122, nullptr, nullptr},  // 1181 [13]
    {BUILTIN_FUNCTION, "int execCloneShaderFn(int clone)", nullptr, nullptr, pi1123, nullptr, nullptr},  // 1182 [13]
    {BUILTIN_FUNCTION, "int execCloneShaderShadowFn(int clone)", nullptr, nullptr, pi1124, nullptr, nullptr},  // 1183 [13]
    {BUILTIN_FUNCTION, "int getCloneVisible(int clone)", nullptr, nullptr, pi1125, nullptr, nullptr},  // 1184 [13]
    {BUILTIN_FUNCTION, "int getCloneVisibleCalc(int clone)", nullptr, nullptr, pi1126, nullptr, nullptr},  // 1185 [13]
    {BUILTIN_FUNCTION, "int getCloneTag(int clone)", nullptr, nullptr, pi1127, nullptr, nullptr},  // 1186 [13]
    {BUILTIN_FUNCTION, "int getCloneTagCalc(int clone)", nullptr, nullptr, pi1128, nullptr, nullptr},  // 1187 [13]
    {BUILTIN_FUNCTION, "int getClonePosition(int clone,vector v)", nullptr, nullptr, pi1129, nullptr, nullptr},  // 1188 [13]
    {BUILTIN_FUNCTION, "float getClonePositionDistance(int clone,vector v,vector cam)", nullptr, nullptr, nullptr, pf1130, nullptr},  // 1189 [13]
    {BUILTIN_FUNCTION, "float getClonePositionFullDistance(int clone,vector v,vector cam)", nullptr, nullptr, nullptr, pf1131, nullptr},  // 1190 [13]
    {BUILTIN_FUNCTION, "int getCloneRotation(int clone,vector v)", nullptr, nullptr, pi1132, nullptr, nullptr},  // 1191 [13]
    {BUILTIN_FUNCTION, "int getCloneScale(int clone,vector v)", nullptr, nullptr, pi1133, nullptr, nullptr},  // 1192 [13]
    {BUILTIN_FUNCTION, "int getCloneLight(int clone)", nullptr, nullptr, pi1134, nullptr, nullptr},  // 1193 [13]
    {BUILTIN_FUNCTION, "int getCloneKey1(int clone)", nullptr, nullptr, pi1135, nullptr, nullptr},  // 1194 [13]
    {BUILTIN_FUNCTION, "int getCloneKey2(int clone)", nullptr, nullptr, pi1136, nullptr, nullptr},  // 1195 [13]
    {BUILTIN_FUNCTION, "float getCloneInterpolate(int clone)", nullptr, nullptr, nullptr, pf1137, nullptr},  // 1196 [13]
    {BUILTIN_FUNCTION, "int getCloneNbPivots(int clone)", nullptr, nullptr, pi1138, nullptr, nullptr},  // 1197 [13]
    {BUILTIN_FUNCTION, "int getSecondaryClonePosition(int scn,int clone,vector v)", nullptr, nullptr, pi1139, nullptr, nullptr},  // 1198 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneScale(int scn,int clone,vector v)", nullptr, nullptr, pi1140, nullptr, nullptr},  // 1199 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneRotation(int scn,int clone,vector v)", nullptr, nullptr, pi1141, nullptr, nullptr},  // 1200 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneKey1(int scn,int clone)", nullptr, nullptr, pi1142, nullptr, nullptr},  // 1201 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneKey2(int scn,int clone)", nullptr, nullptr, pi1143, nullptr, nullptr},  // 1202 [13]
    {BUILTIN_FUNCTION, "float getSecondaryCloneInterpolate(int scn,int clone)", nullptr, nullptr, nullptr, pf1144, nullptr},  // 1203 [13]
    {BUILTIN_FUNCTION, "int getSecondaryClonePosition(int scn,int clone,vector v)", nullptr, nullptr, pi1139, nullptr, nullptr},  // 1204 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneScale(int scn,int clone,vector v)", nullptr, nullptr, pi1140, nullptr, nullptr},  // 1205 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneRotation(int scn,int clone,vector v)", nullptr, nullptr, pi1141, nullptr, nullptr},  // 1206 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneKey1(int scn,int clone)", nullptr, nullptr, pi1142, nullptr, nullptr},  // 1207 [13]
    {BUILTIN_FUNCTION, "int getSecondaryCloneKey2(int scn,int clone)", nullptr, nullptr, pi1143, nullptr, nullptr},  // 1208 [13]
    {BUILTIN_FUNCTION, "float getSecondaryCloneInterpolate(int scn,int clone)", nullptr, nullptr, nullptr, pf1144, nullptr},  // 1209 [13]
    {BUILTIN_FUNCTION, "int setSecondaryClonePosition(int scn,int clone,vector v)", nullptr, nullptr, pi1145, nullptr, nullptr},  // 1210 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneScale(int scn,int clone,vector v)", nullptr, nullptr, pi1146, nullptr, nullptr},  // 1211 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneRotation(int scn,int clone,vector v)", nullptr, nullptr, pi1147, nullptr, nullptr},  // 1212 [13]
    {BUILTIN_FUNCTION, "int setSecondaryClonePositionValues(int scn,int clone,float x,float y,float z)", nullptr, nullptr, pi1148, nullptr, nullptr},  // 1213 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneScaleValues(int scn,int clone,float x,float y,float z)", nullptr, nullptr, pi1149, nullptr, nullptr},  // 1214 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneRotationValues(int scn,int clone,float x,float y,float z)", nullptr, nullptr, pi1150, nullptr, nullptr},  // 1215 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneAnim(int scn,int clone,int key1,int key2,float t)", nullptr, nullptr, pi1151, nullptr, nullptr},  // 1216 [13]
    {BUILTIN_FUNCTION, "int resetSecondaryClones(int scn)", nullptr, nullptr, pi1152, nullptr, nullptr},  // 1217 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneDrawEnviro(int scn,int clone,int on)", nullptr, nullptr, pi1153, nullptr, nullptr},  // 1218 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneShadow(int scn,int clone,int on)", nullptr, nullptr, pi1154, nullptr, nullptr},  // 1219 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneWO(int scn,int clone,int wo)", nullptr, nullptr, pi1155, nullptr, nullptr},  // 1220 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneWOAsMorph(int scn,int clone,int wo)", nullptr, nullptr, pi1156, nullptr, nullptr},  // 1221 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneWOAddedAsMorph(int scn,int clone,int add)", nullptr, nullptr, pi1157, nullptr, nullptr},  // 1222 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneWOAsAdditionnal(int scn,int clone,int add)", nullptr, nullptr, pi1158, nullptr, nullptr},  // 1223 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneShader(int scn,int wo,int ns,char *_function_name)", nullptr, nullptr, pi1159, nullptr, nullptr},  // 1224 [13]
    {BUILTIN_FUNCTION, "int setSecondaryCloneShaderShadowed(int scn,int wo,int ns,char *_function_name)", nullptr, nullptr, pi1160, nullptr, nullptr},  // 1225 [13]
    {BUILTIN_FUNCTION, "int getSecondaryNumClones(int scn)", nullptr, nullptr, pi1161, nullptr, nullptr},  // 1226 [13]
    {BUILTIN_FUNCTION, "int getNumClones()", nullptr, nullptr, pi1162, nullptr, nullptr},  // 1227 [13]
    {BUILTIN_FUNCTION, "int bankClonesSet(int bank)", nullptr, nullptr, pi1163, nullptr, nullptr},  // 1228 [13]
    {BUILTIN_FUNCTION, "int bankClonesGet(int bank)", nullptr, nullptr, pi1164, nullptr, nullptr},  // 1229 [13]
    {BUILTIN_FUNCTION, "int bankClonesFree(int bank)", nullptr, nullptr, pi1165, nullptr, nullptr},  // 1230 [13]
    {BUILTIN_FUNCTION, "int allocateLinkedListArray(int list,int len)", nullptr, nullptr, pi1166, nullptr, nullptr},  // 1231 [21]
    {BUILTIN_FUNCTION, "int freeLinkedListArray(int list)", nullptr, nullptr, pi1167, nullptr, nullptr},  // 1232 [21]
    {BUILTIN_FUNCTION, "int clearLinkedListArray(int list,int index)", nullptr, nullptr, pi1168, nullptr, nullptr},  // 1233 [21]
    {BUILTIN_FUNCTION, "int addLinkedListArray(int list,int index,int val)", nullptr, nullptr, pi1169, nullptr, nullptr},  // 1234 [21]
    {BUILTIN_FUNCTION, "int getLinkedListArray(int list,int index,int pos)", nullptr, nullptr, pi1170, nullptr, nullptr},  // 1235 [21]
    {BUILTIN_FUNCTION, "int getposLinkedListArray(int list,int index,int val)", nullptr, nullptr, pi1171, nullptr, nullptr},  // 1236 [21]
    {BUILTIN_FUNCTION, "int delLinkedListArray(int list,int index,int val)", nullptr, nullptr, pi1172, nullptr, nullptr},  // 1237 [21]
    {BUILTIN_FUNCTION, "int delindexLinkedListArray(int list,int index,int pos)", nullptr, nullptr, pi1173, nullptr, nullptr},  // 1238 [21]
    {BUILTIN_FUNCTION, "int lengthLinkedListArray(int list,int index)", nullptr, nullptr, pi1174, nullptr, nullptr},  // 1239 [21]
    {BUILTIN_FUNCTION, "int dumpLinkedListArray(int list,int index,char *_svar)", nullptr, nullptr, pi1175, nullptr, nullptr},  // 1240 [21]
    {BUILTIN_FUNCTION, "int dumpLinkedListArrayPtr(int list,int index,int var)", nullptr, nullptr, pi1176, nullptr, nullptr},  // 1241 [21]
    {BUILTIN_FUNCTION, "int dumpOffsetLinkedListArray(int list,int index,char *_svar,int ofs)", nullptr, nullptr, pi1177, nullptr, nullptr},  // 1242 [21]
    {BUILTIN_FUNCTION, "int dumpOffsetLinkedListArrayPtr(int list,int index,int var,int ofs)", nullptr, nullptr, pi1178, nullptr, nullptr},  // 1243 [21]
    {BUILTIN_FUNCTION, "int deleteAllBumpMaps()", nullptr, nullptr, pi1179, nullptr, nullptr},  // 1244 [13]
    {BUILTIN_FUNCTION, "int deleteBumpMaps(int scn)", nullptr, nullptr, pi1180, nullptr, nullptr},  // 1245 [13]
    {BUILTIN_FUNCTION, "int setTimeMachine(int onoff)", nullptr, nullptr, pi1181, nullptr, nullptr},  // 1246 [21]
    {BUILTIN_FUNCTION, "int setGlow(int glow,int focus)", nullptr, nullptr, pi1182, nullptr, nullptr},  // 1247 [13]
    {BUILTIN_FUNCTION, "int setGlowTextureShift(int onoff)", nullptr, nullptr, pi1183, nullptr, nullptr},  // 1248 [13]
    {BUILTIN_FUNCTION, "int setGlowTextureShiftReload(int onoff)", nullptr, nullptr, pi1184, nullptr, nullptr},  // 1249 [13]
    {BUILTIN_FUNCTION, "int setGlowMisc(float aspect,float div)", nullptr, nullptr, pi1185, nullptr, nullptr},  // 1250 [13]
    {BUILTIN_FUNCTION, "int setShadowsGlow(int onoff)", nullptr, nullptr, pi1186, nullptr, nullptr},  // 1251 [13]
    {BUILTIN_FUNCTION, "int waitMS(int ms)", nullptr, nullptr, pi1187, nullptr, nullptr},  // 1252 [21]
    {BUILTIN_FUNCTION, "int setShadowsLength(float len)", nullptr, nullptr, pi1188, nullptr, nullptr},  // 1253 [13]
    {BUILTIN_FUNCTION, "int setShadows(int on)", nullptr, nullptr, pi1189, nullptr, nullptr},  // 1254 [13]
    {BUILTIN_FUNCTION, "int setAddedShadow(int add,int on)", nullptr, nullptr, pi1190, nullptr, nullptr},  // 1255 [13]
    {BUILTIN_FUNCTION, "int setWorldShadowed(int wo,int on)", nullptr, nullptr, pi1191, nullptr, nullptr},  // 1256 [13]
    {BUILTIN_FUNCTION, "int setSelfShadowedClones(int on)", nullptr, nullptr, pi1192, nullptr, nullptr},  // 1257 [13]
    {BUILTIN_FUNCTION, "int setShadowsPenumbra(float len)", nullptr, nullptr, pi1193, nullptr, nullptr},  // 1258 [13]
    {BUILTIN_FUNCTION, "int setShadowsInteriorPenumbra(int nl,float coef)", nullptr, nullptr, pi1194, nullptr, nullptr},  // 1259 [13]
    {BUILTIN_FUNCTION, "int setOcclusionAgressive(int toggle)", nullptr, nullptr, pi1195, nullptr, nullptr},  // 1260 [13]
    {BUILTIN_FUNCTION, "int setSoftShadowsInGlow(int onoff)", nullptr, nullptr, pi1196, nullptr, nullptr},  // 1261 [13]
    {BUILTIN_FUNCTION, "int resetShaders(int onoff)", nullptr, nullptr, pi1197, nullptr, nullptr},  // 1262 [13]
    {BUILTIN_FUNCTION, "int setShadersMethod(int value)", nullptr, nullptr, pi1198, nullptr, nullptr},  // 1263 [13]
    {BUILTIN_FUNCTION, "int setShadowMappingPrecision(int onoff)", nullptr, nullptr, pi1199, nullptr, nullptr},  // 1264 [13]
    {BUILTIN_FUNCTION, "int setShadowMappingDegrade(int onoff)", nullptr, nullptr, pi1200, nullptr, nullptr},  // 1265 [13]
    {BUILTIN_FUNCTION, "int createThread(char *_fn)", nullptr, nullptr, pi1201, nullptr, nullptr},  // 1266 [21]
    {BUILTIN_FUNCTION, "int stopThread(int th)", nullptr, nullptr, pi1202, nullptr, nullptr},  // 1267 [21]
    {BUILTIN_FUNCTION, "int createThreadMS(char *_fn,int ms)", nullptr, nullptr, pi1203, nullptr, nullptr},  // 1268 [21]
    {BUILTIN_FUNCTION, "int threadJoin(int n)", nullptr, nullptr, pi1204, nullptr, nullptr},  // 1269 [21]
    {BUILTIN_FUNCTION, "int nbThreads()", nullptr, nullptr, pi1205, nullptr, nullptr},  // 1270 [21]
    {BUILTIN_FUNCTION, "int fn_void()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1271
    {BUILTIN_FUNCTION, "int logs(char *str)", nullptr, nullptr, pi1206, nullptr, nullptr},  // 1272 [21]
    {BUILTIN_FUNCTION, "int logi(int n)", nullptr, nullptr, pi1207, nullptr, nullptr},  // 1273 [21]
    {BUILTIN_FUNCTION, "int logi8(int n1,int n2,int n3,int n4,int n5,int n6,int n7,int n8)", nullptr, nullptr, pi1208, nullptr, nullptr},  // 1274 [21]
    {BUILTIN_FUNCTION, "int registerRecursive(char *_term,char *_function_name)", nullptr, nullptr, pi1209, nullptr, nullptr},  // 1275 [21]
    {BUILTIN_FUNCTION, "int registerAlphaBeta(char *_eval_function_name,char *_moves_function_name,char *_do_move_function_name,char *_bestmove_function_name,char *_nomove_function_name)", nullptr, nullptr, pi1210, nullptr, nullptr},  // 1276 [15]
    {BUILTIN_FUNCTION, "int callRecursiveFunction()", nullptr, nullptr, pi1211, nullptr, nullptr},  // 1277 [21]
    {BUILTIN_FUNCTION, "int callAlphaBeta(int co,int max)", nullptr, nullptr, pi1212, nullptr, nullptr},  // 1278 [15]
    {BUILTIN_FUNCTION, "int thunderSwitchBank(int bank)", nullptr, nullptr, pi1213, nullptr, nullptr},  // 1279 [15]
    {BUILTIN_FUNCTION, "int thunderGetBank()", nullptr, nullptr, pi1214, nullptr, nullptr},  // 1280 [15]
    {BUILTIN_FUNCTION, "int thunderReset()", nullptr, nullptr, pi1215, nullptr, nullptr},  // 1281 [15]
    {BUILTIN_FUNCTION, "int thunderDelete(int n)", nullptr, nullptr, pi1216, nullptr, nullptr},  // 1282 [15]
    {BUILTIN_FUNCTION, "int thunderNB()", nullptr, nullptr, pi1217, nullptr, nullptr},  // 1283 [15]
    {BUILTIN_FUNCTION, "int thunderSetAlpha(int n,float alpha)", nullptr, nullptr, pi1218, nullptr, nullptr},  // 1284 [15]
    {BUILTIN_FUNCTION, "float thunderGetAlpha(int n)", nullptr, nullptr, nullptr, pf1219, nullptr},  // 1285 [15]
    {BUILTIN_FUNCTION, "int thunderSet(int n,vector a,vector b,int nt)", nullptr, nullptr, pi1220, nullptr, nullptr},  // 1286 [15]
    {BUILTIN_FUNCTION, "int thunderNew(vector a,vector b,int nt)", nullptr, nullptr, pi1221, nullptr, nullptr},  // 1287 [15]
    {BUILTIN_FUNCTION, "int thunderGetA(int n,vector v)", nullptr, nullptr, pi1222, nullptr, nullptr},  // 1288 [15]
    {BUILTIN_FUNCTION, "int thunderGetB(int n,vector v)", nullptr, nullptr, pi1223, nullptr, nullptr},  // 1289 [15]
    {BUILTIN_FUNCTION, "int ribbonDraw(char * pos,char * norms,int nb,vector coo,vector scl,vector rot,float size,int nt)", nullptr, nullptr, pi1224, nullptr, nullptr},  // 1290 [15]
    {BUILTIN_FUNCTION, "int ribbonScaleDraw(char * pos,char * norms,char *scales,int nb,vector coo,vector scl,vector rot,float size,int nt)", nullptr, nullptr, pi1225, nullptr, nullptr},  // 1291 [15]
    {BUILTIN_FUNCTION, "float fireCalculate(vector p,vector v,float R,float t,float DT)", nullptr, nullptr, nullptr, pf1226, nullptr},  // 1292 [15]
    {BUILTIN_FUNCTION, "float fireCalculateBasic(vector p,vector v,float R,float t,float DT)", nullptr, nullptr, nullptr, pf1227, nullptr},  // 1293 [15]
    {BUILTIN_FUNCTION, "int iblissGet(int i,int x,int y,int z,vector p)", nullptr, nullptr, pi1228, nullptr, nullptr},  // 1294 [15]
    {BUILTIN_FUNCTION, "int iblissSet(int i,int x,int y,int z,vector p)", nullptr, nullptr, pi1229, nullptr, nullptr},  // 1295 [15]
    {BUILTIN_FUNCTION, "int iblissCalc(int i,int K1,int K2,float dt)", nullptr, nullptr, pi1230, nullptr, nullptr},  // 1296 [15]
    {BUILTIN_FUNCTION, "int iblissNewCia(int i)", nullptr, nullptr, pi1231, nullptr, nullptr},  // 1297 [15]
    {BUILTIN_FUNCTION, "int iblissNew(int i)", nullptr, nullptr, pi1232, nullptr, nullptr},  // 1298 [15]
    {BUILTIN_FUNCTION, "int iblissNewWith(int i,int K,float D)", nullptr, nullptr, pi1233, nullptr, nullptr},  // 1299 [15]
    {BUILTIN_FUNCTION, "int iblissSetKD(int i,int K,float D)", nullptr, nullptr, pi1234, nullptr, nullptr},  // 1300 [15]
    {BUILTIN_FUNCTION, "int iblissGetK(int i)", nullptr, nullptr, pi1235, nullptr, nullptr},  // 1301 [15]
    {BUILTIN_FUNCTION, "float iblissGetD(int i)", nullptr, nullptr, nullptr, pf1236, nullptr},  // 1302 [15]
    {BUILTIN_FUNCTION, "int iblissZero(int i)", nullptr, nullptr, pi1237, nullptr, nullptr},  // 1303 [15]
    {BUILTIN_FUNCTION, "int iblissAdd(int i,float x,float y,float z,float R)", nullptr, nullptr, pi1238, nullptr, nullptr},  // 1304 [15]
    {BUILTIN_FUNCTION, "int iblissReset()", nullptr, nullptr, pi1239, nullptr, nullptr},  // 1305 [15]
    {BUILTIN_FUNCTION, "int petalsSwitchBase(int bank)", nullptr, nullptr, pi1240, nullptr, nullptr},  // 1306 [15]
    {BUILTIN_FUNCTION, "int petalsGetBase()", nullptr, nullptr, pi1241, nullptr, nullptr},  // 1307 [15]
    {BUILTIN_FUNCTION, "int petalsLog(int np)", nullptr, nullptr, pi1242, nullptr, nullptr},  // 1308 [15]
    {BUILTIN_FUNCTION, "int petalsInit(int cnt,int nb)", nullptr, nullptr, pi1243, nullptr, nullptr},  // 1309 [15]
    {BUILTIN_FUNCTION, "int petalsKill(int nt)", nullptr, nullptr, pi1244, nullptr, nullptr},  // 1310 [15]
    {BUILTIN_FUNCTION, "int petalsReset(int nt)", nullptr, nullptr, pi1245, nullptr, nullptr},  // 1311 [15]
    {BUILTIN_FUNCTION, "int petalsSetTranslation(int np,float x,float y,float z)", nullptr, nullptr, pi1246, nullptr, nullptr},  // 1312 [15]
    {BUILTIN_FUNCTION, "int petalsSetRotation(int np,float rx,float ry,float rz)", nullptr, nullptr, pi1247, nullptr, nullptr},  // 1313 [15]
    {BUILTIN_FUNCTION, "int petalsDraw(int n)", nullptr, nullptr, pi1248, nullptr, nullptr},  // 1314 [15]
    {BUILTIN_FUNCTION, "int petalsToggleDraw(int n,int onoff)", nullptr, nullptr, pi1249, nullptr, nullptr},  // 1315 [15]
    {BUILTIN_FUNCTION, "int petalsGenerate(int cnt,float r,float g,float b,float density,int option,int nt)", nullptr, nullptr, pi1250, nullptr, nullptr},  // 1316 [15]
    {BUILTIN_FUNCTION, "int petalsShader(int cnt,int ns)", nullptr, nullptr, pi1251, nullptr, nullptr},  // 1317 [15]
    {BUILTIN_FUNCTION, "int petalsSetShaderFunction(int cnt,char *fn)", nullptr, nullptr, pi1252, nullptr, nullptr},  // 1318 [15]
    {BUILTIN_FUNCTION, "int petalsSetForce(int cnt,float x,float y,float z)", nullptr, nullptr, pi1253, nullptr, nullptr},  // 1319 [15]
    {BUILTIN_FUNCTION, "int petalsSetAnimFunction(int cnt,char *fn)", nullptr, nullptr, pi1254, nullptr, nullptr},  // 1320 [15]
    {BUILTIN_FUNCTION, "int petalsScale(float sc)", nullptr, nullptr, pi1255, nullptr, nullptr},  // 1321 [15]
    {BUILTIN_FUNCTION, "int petalsSetActive(int cnt,int active)", nullptr, nullptr, pi1256, nullptr, nullptr},  // 1322 [15]
    {BUILTIN_FUNCTION, "int petalsGetNbParticles(int cnt)", nullptr, nullptr, pi1257, nullptr, nullptr},  // 1323 [15]
    {BUILTIN_FUNCTION, "int petalsGetXYZParticle(int cnt,int n,vector p)", nullptr, nullptr, pi1258, nullptr, nullptr},  // 1324 [15]
    {BUILTIN_FUNCTION, "int petalsGetPrevXYZParticle(int cnt,int n,vector p)", nullptr, nullptr, pi1259, nullptr, nullptr},  // 1325 [15]
    {BUILTIN_FUNCTION, "int petalsGetPrev2XYZParticle(int cnt,int n,vector p)", nullptr, nullptr, pi1260, nullptr, nullptr},  // 1326 [15]
    {BUILTIN_FUNCTION, "int petalsGetTextureParticle(int cnt,int n)", nullptr, nullptr, pi1261, nullptr, nullptr},  // 1327 [15]
    {BUILTIN_FUNCTION, "float petalsGetRadiusParticle(int cnt,int n)", nullptr, nullptr, nullptr, pf1262, nullptr},  // 1328 [15]
    {BUILTIN_FUNCTION, "float petalsGetTimeLapseParticle(int cnt,int n)", nullptr, nullptr, nullptr, pf1263, nullptr},  // 1329 [15]
    {BUILTIN_FUNCTION, "int petalsDownLimit(int n,float y)", nullptr, nullptr, pi1264, nullptr, nullptr},  // 1330 [15]
    {BUILTIN_FUNCTION, "int petalsUpLimit(int n,float y)", nullptr, nullptr, pi1265, nullptr, nullptr},  // 1331 [15]
    {BUILTIN_FUNCTION, "int petalsSetAlpha(int cnt,float alpha)", nullptr, nullptr, pi1266, nullptr, nullptr},  // 1332 [15]
    {BUILTIN_FUNCTION, "int petalsDelAlphaZero(int cnt)", nullptr, nullptr, pi1267, nullptr, nullptr},  // 1333 [15]
    {BUILTIN_FUNCTION, "int petalsSetAlphaParticles(int cnt,float alpha,float incr)", nullptr, nullptr, pi1268, nullptr, nullptr},  // 1334 [15]
    {BUILTIN_FUNCTION, "int petalsAddParticulesFromTexture(int np,int basent,float R,float R2,float density,float high,int tex)", nullptr, nullptr, pi1269, nullptr, nullptr},  // 1335 [15]
    {BUILTIN_FUNCTION, "int petalsAddParticulesGrooveFromTexture(int np,int basent,float R,float R2,float density,float high,int tex)", nullptr, nullptr, pi1270, nullptr, nullptr},  // 1336 [15]
    {BUILTIN_FUNCTION, "int petalsAddFire(int cnt,float x,float y,float z,float r,float g,float b,int nt)", nullptr, nullptr, pi1271, nullptr, nullptr},  // 1337 [15]
    {BUILTIN_FUNCTION, "int petalsAddFireLapse(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)", nullptr, nullptr, pi1272, nullptr, nullptr},  // 1338 [15]
    {BUILTIN_FUNCTION, "int petalsAddFireChaos(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)", nullptr, nullptr, pi1273, nullptr, nullptr},  // 1339 [15]
    {BUILTIN_FUNCTION, "int petalsAddFireBlend(int cnt,float x,float y,float z,float r,float g,float b,float dt,int nt)", nullptr, nullptr, pi1274, nullptr, nullptr},  // 1340 [15]
    {BUILTIN_FUNCTION, "int petalsAddFixed(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1275, nullptr, nullptr},  // 1341 [15]
    {BUILTIN_FUNCTION, "int petalsAddFixedBlend(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1276, nullptr, nullptr},  // 1342 [15]
    {BUILTIN_FUNCTION, "int petalsAddGroove(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1277, nullptr, nullptr},  // 1343 [15]
    {BUILTIN_FUNCTION, "int petalsAddGrooveLapse(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1278, nullptr, nullptr},  // 1344 [15]
    {BUILTIN_FUNCTION, "int petalsAddGrooveRand(int cnt,float x,float y,float z,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1279, nullptr, nullptr},  // 1345 [15]
    {BUILTIN_FUNCTION, "int petalsAddGrooveGravity(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1280, nullptr, nullptr},  // 1346 [15]
    {BUILTIN_FUNCTION, "int petalsAddGrooveGravityScale(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1281, nullptr, nullptr},  // 1347 [15]
    {BUILTIN_FUNCTION, "int petalsAddParticule(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1282, nullptr, nullptr},  // 1348 [15]
    {BUILTIN_FUNCTION, "int petalsAddParticuleRandom(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float rand,float R,int nt)", nullptr, nullptr, pi1283, nullptr, nullptr},  // 1349 [15]
    {BUILTIN_FUNCTION, "int petalsAddParticuleBlend(int cnt,float x,float y,float z,float vx,float vy,float vz,float r,float g,float b,float R,int nt)", nullptr, nullptr, pi1284, nullptr, nullptr},  // 1350 [15]
    {BUILTIN_FUNCTION, "int petalsAddClouds(int cnt,float x,float y,float z,float r,float g,float b,float RR,int nt)", nullptr, nullptr, pi1285, nullptr, nullptr},  // 1351 [15]
    {BUILTIN_FUNCTION, "int petalsAddImpostors(int cnt,float x,float y,float z,float r,float g,float b,int nt)", nullptr, nullptr, pi1286, nullptr, nullptr},  // 1352 [15]
    {BUILTIN_FUNCTION, "int petalsSetLocal(int cnt,float x,float y,float z)", nullptr, nullptr, pi1287, nullptr, nullptr},  // 1353 [15]
    {BUILTIN_FUNCTION, "int petalsSetRadius(int cnt,float R)", nullptr, nullptr, pi1288, nullptr, nullptr},  // 1354 [15]
    {BUILTIN_FUNCTION, "int petalsSetStatic(int cnt)", nullptr, nullptr, pi1289, nullptr, nullptr},  // 1355 [15]
    {BUILTIN_FUNCTION, "int petalsUnsetStatic(int cnt)", nullptr, nullptr, pi1290, nullptr, nullptr},  // 1356 [15]
    {BUILTIN_FUNCTION, "int petalsCalculate(int cnt,float dt)", nullptr, nullptr, pi1291, nullptr, nullptr},  // 1357 [15]
    {BUILTIN_FUNCTION, "int petalsOrtho(int cnt,int toggle)", nullptr, nullptr, pi1292, nullptr, nullptr},  // 1358 [15]
    {BUILTIN_FUNCTION, "int petalsCreateFurOrGrass(int cnt,int n,int nt,int ntgrass)", nullptr, nullptr, pi1293, nullptr, nullptr},  // 1359 [15]
    {BUILTIN_FUNCTION, "int petalsCreateClouds(int cnt,char *file_name,int nt,float dim,float high)", nullptr, nullptr, pi1294, nullptr, nullptr},  // 1360 [15]
    {BUILTIN_FUNCTION, "int setVolumetricFog(int nt,float zf1,float zf2)", nullptr, nullptr, pi1295, nullptr, nullptr},  // 1361 [13]
    {BUILTIN_FUNCTION, "int setVolumetricFogNoErase(int nt,float zf1,float zf2)", nullptr, nullptr, pi1296, nullptr, nullptr},  // 1362 [13]
    {BUILTIN_FUNCTION, "int setColorFog(int R,int G,int B)", nullptr, nullptr, pi1297, nullptr, nullptr},  // 1363 [13]
    {BUILTIN_FUNCTION, "int setDetailFog(int nb)", nullptr, nullptr, pi1298, nullptr, nullptr},  // 1364 [13]
    {BUILTIN_FUNCTION, "int unsetFog()", nullptr, nullptr, pi1299, nullptr, nullptr},  // 1365 [13]
    {BUILTIN_FUNCTION, "int setFogAlpha(float al)", nullptr, nullptr, pi1300, nullptr, nullptr},  // 1366 [13]
    {BUILTIN_FUNCTION, "int resetTimer()", nullptr, nullptr, pi1301, nullptr, nullptr},  // 1367 [21]
    {BUILTIN_FUNCTION, "int rand(int range)", nullptr, nullptr, pi1302, nullptr, nullptr},  // 1368 [21]
    {BUILTIN_FUNCTION, "int randsign(int range)", nullptr, nullptr, pi1303, nullptr, nullptr},  // 1369 [21]
    {BUILTIN_FUNCTION, "float floatrand()", nullptr, nullptr, nullptr, pf1304, nullptr},  // 1370 [21]
    {BUILTIN_FUNCTION, "float floatrandvalue(float sc)", nullptr, nullptr, nullptr, pf1305, nullptr},  // 1371 [21]
    {BUILTIN_FUNCTION, "float floatrandvaluesign(float sc)", nullptr, nullptr, nullptr, pf1306, nullptr},  // 1372 [21]
    {BUILTIN_FUNCTION, "int setParam(int n,int state)", nullptr, nullptr, pi1307, nullptr, nullptr},  // 1373 [21]
    {BUILTIN_FUNCTION, "int getLoop()", nullptr, nullptr, pi1308, nullptr, nullptr},  // 1374 [21]
    {BUILTIN_FUNCTION, "int mod(int n,int m)", nullptr, nullptr, pi1309, nullptr, nullptr},  // 1375 [21]
    {BUILTIN_FUNCTION, "float frc(float x)", nullptr, nullptr, nullptr, pf1310, nullptr},  // 1376 [21]
    {BUILTIN_FUNCTION, "int playAnim(int n,int anim)", nullptr, nullptr, pi1311, nullptr, nullptr},  // 1377 [21]
    {BUILTIN_FUNCTION, "int playTextAnim(int n,int anim)", nullptr, nullptr, pi1311, nullptr, nullptr},  // 1378 [21]
    {BUILTIN_FUNCTION, "int setColor(float r,float g,float b)", nullptr, nullptr, pi1312, nullptr, nullptr},  // 1379 [21]
    {BUILTIN_FUNCTION, "int setScale(float sc)", nullptr, nullptr, pi1313, nullptr, nullptr},  // 1380 [13]
    {BUILTIN_FUNCTION, "int addText(int n,char *txt)", nullptr, nullptr, pi1314, nullptr, nullptr},  // 1381 [21]
    {BUILTIN_FUNCTION, "int setTextPos(int n,float x,float y)", nullptr, nullptr, pi1315, nullptr, nullptr},  // 1382 [21]
    {BUILTIN_FUNCTION, "int setTextOffPos(int n,float x,float y)", nullptr, nullptr, pi1316, nullptr, nullptr},  // 1383 [21]
    {BUILTIN_FUNCTION, "int setTextOffZoom(int n,float z)", nullptr, nullptr, pi1317, nullptr, nullptr},  // 1384 [21]
    {BUILTIN_FUNCTION, "int setTextState(int n,int state)", nullptr, nullptr, pi1318, nullptr, nullptr},  // 1385 [21]
    {BUILTIN_FUNCTION, "int setTextAnim(int n,int key1,int key2,float x1,float y1,float x2,float y2)", nullptr, nullptr, pi1319, nullptr, nullptr},  // 1386 [21]
    {BUILTIN_FUNCTION, "int setTextAnimMulti(int n,int nb,int key1,int key2,float x1,float y1,float x2,float y2)", nullptr, nullptr, pi1320, nullptr, nullptr},  // 1387 [21]
    {BUILTIN_FUNCTION, "int setTextZoomAnimMulti(int n,int nb,int key1,int key2,float zoom1,float zoom2)", nullptr, nullptr, pi1321, nullptr, nullptr},  // 1388 [21]
    {BUILTIN_FUNCTION, "int setTextZoomAnim(int n,int key1,int key2,float zoom1,float zoom2)", nullptr, nullptr, pi1322, nullptr, nullptr},  // 1389 [21]
    {BUILTIN_FUNCTION, "int interpolation(vector res,vector a,vector b,float t)", nullptr, nullptr, pi1323, nullptr, nullptr},  // 1390 [21]
    {BUILTIN_FUNCTION, "int matricesLoad()", nullptr, nullptr, pi1324, nullptr, nullptr},  // 1391 [21]
    {BUILTIN_FUNCTION, "int mulView(vector v)", nullptr, nullptr, pi1325, nullptr, nullptr},  // 1392 [21]
    {BUILTIN_FUNCTION, "int mulViewProj(vector v)", nullptr, nullptr, pi1326, nullptr, nullptr},  // 1393 [21]
    {BUILTIN_FUNCTION, "float mulViewProjRHW(vector v)", nullptr, nullptr, nullptr, pf1327, nullptr},  // 1394 [21]
    {BUILTIN_FUNCTION, "float mulViewProjZ(vector v)", nullptr, nullptr, nullptr, pf1328, nullptr},  // 1395 [21]
    {BUILTIN_FUNCTION, "float mulViewZ(vector v)", nullptr, nullptr, nullptr, pf1329, nullptr},  // 1396 [21]
    {BUILTIN_FUNCTION, "int mulViewProjViewport(vector v)", nullptr, nullptr, pi1330, nullptr, nullptr},  // 1397 [21]
    {BUILTIN_FUNCTION, "float mulViewProjViewportZ(vector v)", nullptr, nullptr, nullptr, pf1331, nullptr},  // 1398 [21]
    {BUILTIN_FUNCTION, "int mulWorld(vector v)", nullptr, nullptr, pi1332, nullptr, nullptr},  // 1399 [21]
    {BUILTIN_FUNCTION, "int mulWorldView(vector v)", nullptr, nullptr, pi1333, nullptr, nullptr},  // 1400 [21]
    {BUILTIN_FUNCTION, "int mulWorldViewProjViewport(vector v)", nullptr, nullptr, pi1334, nullptr, nullptr},  // 1401 [21]
    {BUILTIN_FUNCTION, "int loadView(matrix m)", nullptr, nullptr, pi1335, nullptr, nullptr},  // 1402 [13]
    {BUILTIN_FUNCTION, "int loadViewProj(matrix m)", nullptr, nullptr, pi1336, nullptr, nullptr},  // 1403 [13]
    {BUILTIN_FUNCTION, "int loadViewProjViewport(matrix m)", nullptr, nullptr, pi1337, nullptr, nullptr},  // 1404 [13]
    {BUILTIN_FUNCTION, "int loadProj(matrix m)", nullptr, nullptr, pi1338, nullptr, nullptr},  // 1405 [13]
    {BUILTIN_FUNCTION, "int loadViewport(matrix m)", nullptr, nullptr, pi1339, nullptr, nullptr},  // 1406 [13]
    {BUILTIN_FUNCTION, "int getVectorObject(int nobj,int nv,vector v)", nullptr, nullptr, pi1340, nullptr, nullptr},  // 1407 [13]
    {BUILTIN_FUNCTION, "int getVectorObject2d(int nobj,int nv,vector v)", nullptr, nullptr, pi1341, nullptr, nullptr},  // 1408 [13]
    {BUILTIN_FUNCTION, "int getVectorObjectFace(int nobj,int nf,vector v)", nullptr, nullptr, pi1342, nullptr, nullptr},  // 1409 [13]
    {BUILTIN_FUNCTION, "int getObject(int nobj,vector v)", nullptr, nullptr, pi1343, nullptr, nullptr},  // 1410 [21]
    {BUILTIN_FUNCTION, "int getObject2d(int nobj,vector v)", nullptr, nullptr, pi1344, nullptr, nullptr},  // 1411 [21]
    {BUILTIN_FUNCTION, "int worldCopyToClipboard(int wo)", nullptr, nullptr, pi1345, nullptr, nullptr},  // 1412 [13]
    {BUILTIN_FUNCTION, "int addedCopyToClipboard(int wo)", nullptr, nullptr, pi1346, nullptr, nullptr},  // 1413 [13]
    {BUILTIN_FUNCTION, "int setTagWorld(int n,int tag)", nullptr, nullptr, pi1347, nullptr, nullptr},  // 1414 [13]
    {BUILTIN_FUNCTION, "int setTagAdded(int n,int tag)", nullptr, nullptr, pi1348, nullptr, nullptr},  // 1415 [13]
    {BUILTIN_FUNCTION, "int setTagWorldVisible(int tag)", nullptr, nullptr, pi1349, nullptr, nullptr},  // 1416 [13]
    {BUILTIN_FUNCTION, "int setTagAddedVisible(int tag)", nullptr, nullptr, pi1350, nullptr, nullptr},  // 1417 [13]
    {BUILTIN_FUNCTION, "int setTagWorldOcclusionNonVisible(int tag)", nullptr, nullptr, pi1351, nullptr, nullptr},  // 1418 [13]
    {BUILTIN_FUNCTION, "int setTagAddedOcclusionNonVisible(int tag)", nullptr, nullptr, pi1352, nullptr, nullptr},  // 1419 [13]
    {BUILTIN_FUNCTION, "int testOcclusionWorld(int n)", nullptr, nullptr, pi1353, nullptr, nullptr},  // 1420 [13]
    {BUILTIN_FUNCTION, "int testOcclusionAdded(int n)", nullptr, nullptr, pi1354, nullptr, nullptr},  // 1421 [13]
    {BUILTIN_FUNCTION, "int testOcclusion(vector v,float R)", nullptr, nullptr, pi1355, nullptr, nullptr},  // 1422 [13]
    {BUILTIN_FUNCTION, "int worldCloser(vector v)", nullptr, nullptr, pi1356, nullptr, nullptr},  // 1423 [13]
    {BUILTIN_FUNCTION, "int addedCloser(vector v)", nullptr, nullptr, pi1357, nullptr, nullptr},  // 1424 [13]
    {BUILTIN_FUNCTION, "int nonVisibleAddedCloserFind(int start,int prev)", nullptr, nullptr, pi1358, nullptr, nullptr},  // 1425 [13]
    {BUILTIN_FUNCTION, "int nonVisibleAddedCloser(vector v)", nullptr, nullptr, pi1359, nullptr, nullptr},  // 1426 [13]
    {BUILTIN_FUNCTION, "int addedTAGCloserFind(int start,int prev)", nullptr, nullptr, pi1360, nullptr, nullptr},  // 1427 [13]
    {BUILTIN_FUNCTION, "int addedTAGCloserFind2(int start,int prev,int prev2)", nullptr, nullptr, pi1361, nullptr, nullptr},  // 1428 [13]
    {BUILTIN_FUNCTION, "int addedTAGCloser(vector v)", nullptr, nullptr, pi1362, nullptr, nullptr},  // 1429 [13]
    {BUILTIN_FUNCTION, "float distanceToAdded(int add,vector v)", nullptr, nullptr, nullptr, pf1363, nullptr},  // 1430 [13]
    {BUILTIN_FUNCTION, "float angleRotateY(vector v,float angle)", nullptr, nullptr, nullptr, pf1364, nullptr},  // 1431 [21]
    {BUILTIN_FUNCTION, "float angleRotateYInterpole(vector v,float angle,float t)", nullptr, nullptr, nullptr, pf1365, nullptr},  // 1432 [21]
    {BUILTIN_FUNCTION, "float angleRotateSetY(vector v)", nullptr, nullptr, nullptr, pf1366, nullptr},  // 1433 [21]
    {BUILTIN_FUNCTION, "int tagWorldCloser(vector v)", nullptr, nullptr, pi1367, nullptr, nullptr},  // 1434 [13]
    {BUILTIN_FUNCTION, "int tagAddedCloser(vector v)", nullptr, nullptr, pi1368, nullptr, nullptr},  // 1435 [13]
    {BUILTIN_FUNCTION, "int tagWorldName(char * s,int tag)", nullptr, nullptr, pi1369, nullptr, nullptr},  // 1436 [13]
    {BUILTIN_FUNCTION, "int tagAddedName(char * s,int tag)", nullptr, nullptr, pi1370, nullptr, nullptr},  // 1437 [13]
    {BUILTIN_FUNCTION, "int getTagWorld(int wo)", nullptr, nullptr, pi1371, nullptr, nullptr},  // 1438 [13]
    {BUILTIN_FUNCTION, "int getTagAdded(int add)", nullptr, nullptr, pi1372, nullptr, nullptr},  // 1439 [13]
    {BUILTIN_FUNCTION, "int pointI(vector v)", nullptr, nullptr, pi1373, nullptr, nullptr},  // 1440 [13]
    {BUILTIN_FUNCTION, "int normalI(vector v)", nullptr, nullptr, pi1374, nullptr, nullptr},  // 1441 [13]
    {BUILTIN_FUNCTION, "int faceI()", nullptr, nullptr, pi1375, nullptr, nullptr},  // 1442 [13]
    {BUILTIN_FUNCTION, "int worldI()", nullptr, nullptr, pi1376, nullptr, nullptr},  // 1443 [13]
    {BUILTIN_FUNCTION, "int addedI()", nullptr, nullptr, pi1377, nullptr, nullptr},  // 1444 [13]
    {BUILTIN_FUNCTION, "int resultI(vector v)", nullptr, nullptr, pi1378, nullptr, nullptr},  // 1445 [13]
    {BUILTIN_FUNCTION, "int ballWorld(int n,float x,float y,float z,float r)", nullptr, nullptr, pi1379, nullptr, nullptr},  // 1446 [15]
    {BUILTIN_FUNCTION, "int ballAdded(int n,float x,float y,float z,float r)", nullptr, nullptr, pi1380, nullptr, nullptr},  // 1447 [15]
    {BUILTIN_FUNCTION, "int ballTaggedWorld(float x,float y,float z,float r)", nullptr, nullptr, pi1381, nullptr, nullptr},  // 1448 [15]
    {BUILTIN_FUNCTION, "int ballTaggedAdded(float x,float y,float z,float r)", nullptr, nullptr, pi1382, nullptr, nullptr},  // 1449 [15]
    {BUILTIN_FUNCTION, "int setTexturesTest(int nt,int on)", nullptr, nullptr, pi1383, nullptr, nullptr},  // 1450 [13]
    {BUILTIN_FUNCTION, "int minimalCollide(float r)", nullptr, nullptr, pi1384, nullptr, nullptr},  // 1451 [15]
    {BUILTIN_FUNCTION, "int nbWO()", nullptr, nullptr, pi1385, nullptr, nullptr},  // 1452 [13]
    {BUILTIN_FUNCTION, "int nbWOADD()", nullptr, nullptr, pi1386, nullptr, nullptr},  // 1453 [13]
    {BUILTIN_FUNCTION, "int radiusFBX(float r)", nullptr, nullptr, pi1387, nullptr, nullptr},  // 1454 [13]
    {BUILTIN_FUNCTION, "int positionFBX(float x,float y,float z)", nullptr, nullptr, pi1388, nullptr, nullptr},  // 1455 [13]
    {BUILTIN_FUNCTION, "int generatingFBX()", nullptr, nullptr, pi1389, nullptr, nullptr},  // 1456 [13]
    {BUILTIN_FUNCTION, "int functionCloneFBX(char *sfn)", nullptr, nullptr, pi1390, nullptr, nullptr},  // 1457 [13]
    {BUILTIN_FUNCTION, "int functionClonePreGenerateFBX(char * preshader,char * gen)", nullptr, nullptr, pi1391, nullptr, nullptr},  // 1458 [13]
    {BUILTIN_FUNCTION, "int generateFBX(char *folder,char *filename,int textures)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1459
    {BUILTIN_FUNCTION, "int setVerticesFunctionGenerateFBX(char *func)", nullptr, nullptr, pi1392, nullptr, nullptr},  // 1460 [13]
    {BUILTIN_FUNCTION, "int setVerticesFunctionGenerate(char *func)", nullptr, nullptr, pi1392, nullptr, nullptr},  // 1461 [13]
    {BUILTIN_FUNCTION, "int heightWorlds(vector v)", nullptr, nullptr, pi1393, nullptr, nullptr},  // 1462 [13]
    {BUILTIN_FUNCTION, "int collideWorld(int n,vector v,vector dir)", nullptr, nullptr, pi1394, nullptr, nullptr},  // 1463 [15]
    {BUILTIN_FUNCTION, "int collideAdded(int n,vector v,vector dir)", nullptr, nullptr, pi1395, nullptr, nullptr},  // 1464 [15]
    {BUILTIN_FUNCTION, "int collideAddedUp(int n,vector v,vector dir)", nullptr, nullptr, pi1396, nullptr, nullptr},  // 1465 [15]
    {BUILTIN_FUNCTION, "int collideTagged(vector v,vector dir)", nullptr, nullptr, pi1397, nullptr, nullptr},  // 1466 [15]
    {BUILTIN_FUNCTION, "int collideClone(int clone,vector v,vector dir)", nullptr, nullptr, pi1398, nullptr, nullptr},  // 1467 [15]
    {BUILTIN_FUNCTION, "int collideAddedPlaced(int wo,vector p,vector r,vector base,vector dir)", nullptr, nullptr, pi1399, nullptr, nullptr},  // 1468 [15]
    {BUILTIN_FUNCTION, "int collideAddedPlacedClosest(int wo,vector p,vector r,vector base,vector dir)", nullptr, nullptr, pi1400, nullptr, nullptr},  // 1469 [15]
    {BUILTIN_FUNCTION, "int collideAddedLODPlaced(int wo,vector p,vector r,vector base,vector dir)", nullptr, nullptr, pi1401, nullptr, nullptr},  // 1470 [15]
    {BUILTIN_FUNCTION, "int collideAddedPlacedScale(int wo,vector p,vector r,vector s,vector base,vector dir)", nullptr, nullptr, pi1402, nullptr, nullptr},  // 1471 [15]
    {BUILTIN_FUNCTION, "int collideAddedLODPlacedScale(int wo,vector p,vector r,vector s,vector base,vector dir)", nullptr, nullptr, pi1403, nullptr, nullptr},  // 1472 [15]
    {BUILTIN_FUNCTION, "int collideWorldPlaced(int wo,vector p,vector r,vector base,vector dir)", nullptr, nullptr, pi1404, nullptr, nullptr},  // 1473 [15]
    {BUILTIN_FUNCTION, "int collideWorldPlacedClosest(int wo,vector p,vector r,vector base,vector dir)", nullptr, nullptr, pi1405, nullptr, nullptr},  // 1474 [15]
    {BUILTIN_FUNCTION, "int collideWorldPlacedScale(int wo,vector p,vector r,vector base,vector dir,float scale)", nullptr, nullptr, pi1406, nullptr, nullptr},  // 1475 [15]
    {BUILTIN_FUNCTION, "int collideWorldPlacedScaleClosest(int wo,vector p,vector r,vector base,vector dir,float scale)", nullptr, nullptr, pi1407, nullptr, nullptr},  // 1476 [15]
    {BUILTIN_FUNCTION, "int isInABox(int wo,vector rot,vector pos,vector mini,vector maxi,float pc)", nullptr, nullptr, pi1408, nullptr, nullptr},  // 1477 [21]
    {BUILTIN_FUNCTION, "int collideBounds(vector v,vector dir,vector mini,vector maxi)", nullptr, nullptr, pi1409, nullptr, nullptr},  // 1478 [15]
    {BUILTIN_FUNCTION, "int collideVoxel(vector v,vector dir)", nullptr, nullptr, pi1410, nullptr, nullptr},  // 1479 [15]
    {BUILTIN_FUNCTION, "int setQuarterRaw(int raw,float y0,float y1,float y2,float y3)", nullptr, nullptr, pi1411, nullptr, nullptr},  // 1480 [13]
    {BUILTIN_FUNCTION, "int setQuartersRaw(int qs)", nullptr, nullptr, pi1412, nullptr, nullptr},  // 1481 [13]
    {BUILTIN_FUNCTION, "int setVectorQuartersRaw(int ns,int qs)", nullptr, nullptr, pi1413, nullptr, nullptr},  // 1482 [21]
    {BUILTIN_FUNCTION, "int vertexQuarter(vector pos,vector dec,vector mini,vector maxi,vector bound)", nullptr, nullptr, pi1414, nullptr, nullptr},  // 1483 [13]
    {BUILTIN_FUNCTION, "int collideAddedQuarter(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,vector rot)", nullptr, nullptr, pi1415, nullptr, nullptr},  // 1484 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterLOD(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,vector rot)", nullptr, nullptr, pi1416, nullptr, nullptr},  // 1485 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterPosition(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo)", nullptr, nullptr, pi1417, nullptr, nullptr},  // 1486 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterLODPosition(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo)", nullptr, nullptr, pi1418, nullptr, nullptr},  // 1487 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterPositionSin(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,float keof)", nullptr, nullptr, pi1419, nullptr, nullptr},  // 1488 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterLODPositionSin(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,float keof)", nullptr, nullptr, pi1420, nullptr, nullptr},  // 1489 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterPositionSinNoTest(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,float keof)", nullptr, nullptr, pi1421, nullptr, nullptr},  // 1490 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterStage(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,vector rot)", nullptr, nullptr, pi1422, nullptr, nullptr},  // 1491 [15]
    {BUILTIN_FUNCTION, "int collideAddedQuarterWallStage(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo,vector rot)", nullptr, nullptr, pi1423, nullptr, nullptr},  // 1492 [15]
    {BUILTIN_FUNCTION, "int collideAddedStage(int add,vector O,vector dir,vector coo,vector rot)", nullptr, nullptr, pi1424, nullptr, nullptr},  // 1493 [15]
    {BUILTIN_FUNCTION, "int collideAddedWallStage(int add,vector O,vector dir,vector coo,vector rot)", nullptr, nullptr, pi1425, nullptr, nullptr},  // 1494 [15]
    {BUILTIN_FUNCTION, "int collideWorldStage(int add,vector O,vector dir,vector coo,vector rot)", nullptr, nullptr, pi1426, nullptr, nullptr},  // 1495 [15]
    {BUILTIN_FUNCTION, "int collideWorldWallStage(int add,vector O,vector dir,vector coo,vector rot)", nullptr, nullptr, pi1427, nullptr, nullptr},  // 1496 [15]
    {BUILTIN_FUNCTION, "int reflexion(vector v)", nullptr, nullptr, pi1428, nullptr, nullptr},  // 1497 [13]
    {BUILTIN_FUNCTION, "int baseFromNormal(vector N,vector T,vector B)", nullptr, nullptr, pi1429, nullptr, nullptr},  // 1498 [21]
    {BUILTIN_FUNCTION, "int calcImpact(vector p,vector dir,vector imp,vector T,vector B)", nullptr, nullptr, pi1430, nullptr, nullptr},  // 1499 [15]
    {BUILTIN_FUNCTION, "int calcIntersection(vector p,vector dir,vector imp,vector T,vector B)", nullptr, nullptr, pi1430, nullptr, nullptr},  // 1500 [15]
    {BUILTIN_FUNCTION, "int AutomaticallyCloneShaders(int onoff)", nullptr, nullptr, pi1431, nullptr, nullptr},  // 1501 [13]
    {BUILTIN_FUNCTION, "int MultithreadCompileScripts(int onoff)", nullptr, nullptr, pi1432, nullptr, nullptr},  // 1502 [21]
    {BUILTIN_FUNCTION, "float GetElapsedTime()", nullptr, nullptr, nullptr, pf1433, nullptr},  // 1503 [21]
    {BUILTIN_FUNCTION, "int nameWorld(int n,char *s)", nullptr, nullptr, pi1434, nullptr, nullptr},  // 1504 [13]
    {BUILTIN_FUNCTION, "int nameAdded(int n,char *s)", nullptr, nullptr, pi1435, nullptr, nullptr},  // 1505 [13]
    {BUILTIN_FUNCTION, "int resetTagWorld()", nullptr, nullptr, pi1436, nullptr, nullptr},  // 1506 [13]
    {BUILTIN_FUNCTION, "int resetTagAdded()", nullptr, nullptr, pi1437, nullptr, nullptr},  // 1507 [13]
    {BUILTIN_FUNCTION, "int calculateAll()", nullptr, nullptr, pi1438, nullptr, nullptr},  // 1508 [13]
    {BUILTIN_FUNCTION, "int isAddedVisible(int add)", nullptr, nullptr, pi1439, nullptr, nullptr},  // 1509 [13]
    {BUILTIN_FUNCTION, "int isWorldVisible(int wo)", nullptr, nullptr, pi1440, nullptr, nullptr},  // 1510 [13]
    {BUILTIN_FUNCTION, "int isAddedAnimated(int add)", nullptr, nullptr, pi1441, nullptr, nullptr},  // 1511 [13]
    {BUILTIN_FUNCTION, "int isWorldAnimated(int wo)", nullptr, nullptr, pi1442, nullptr, nullptr},  // 1512 [13]
    {BUILTIN_FUNCTION, "int zfar(float z)", nullptr, nullptr, pi1443, nullptr, nullptr},  // 1513 [13]
    {BUILTIN_FUNCTION, "int zfarGlow(float z)", nullptr, nullptr, pi1444, nullptr, nullptr},  // 1514 [13]
    {BUILTIN_FUNCTION, "int zfarShadows(float z)", nullptr, nullptr, pi1445, nullptr, nullptr},  // 1515 [13]
    {BUILTIN_FUNCTION, "int zfarLOD(float pc)", nullptr, nullptr, pi1446, nullptr, nullptr},  // 1516 [13]
    {BUILTIN_FUNCTION, "int zfarParticles(float zfar)", nullptr, nullptr, pi1447, nullptr, nullptr},  // 1517 [15]
    {BUILTIN_FUNCTION, "int zfarParticlesCalculate(float zfar)", nullptr, nullptr, pi1448, nullptr, nullptr},  // 1518 [15]
    {BUILTIN_FUNCTION, "int shadowsLOD(int onoff)", nullptr, nullptr, pi1449, nullptr, nullptr},  // 1519 [13]
    {BUILTIN_FUNCTION, "int shadowsInteriorLOD(int onoff)", nullptr, nullptr, pi1450, nullptr, nullptr},  // 1520 [13]
    {BUILTIN_FUNCTION, "int setClipping(float clip)", nullptr, nullptr, pi1451, nullptr, nullptr},  // 1521 [13]
    {BUILTIN_FUNCTION, "int zfarWaterDiv(float div)", nullptr, nullptr, pi1452, nullptr, nullptr},  // 1522 [13]
    {BUILTIN_FUNCTION, "int shadowMappingWide(float z)", nullptr, nullptr, pi1453, nullptr, nullptr},  // 1523 [13]
    {BUILTIN_FUNCTION, "int visibleLightsGetNb()", nullptr, nullptr, pi1454, nullptr, nullptr},  // 1524 [13]
    {BUILTIN_FUNCTION, "int visibleLightsGetIndex(int n)", nullptr, nullptr, pi1455, nullptr, nullptr},  // 1525 [13]
    {BUILTIN_FUNCTION, "int visibleLightsCalculate()", nullptr, nullptr, pi1456, nullptr, nullptr},  // 1526 [13]
    {BUILTIN_FUNCTION, "int visibleLightsReset()", nullptr, nullptr, pi1457, nullptr, nullptr},  // 1527 [13]
    {BUILTIN_FUNCTION, "int waitParallels()", nullptr, nullptr, pi1458, nullptr, nullptr},  // 1528 [21]
    {BUILTIN_FUNCTION, "int getAddedBounds(int add,vector mini,vector maxi)", nullptr, nullptr, pi1459, nullptr, nullptr},  // 1529 [13]
    {BUILTIN_FUNCTION, "int duplicateAdded(int add,int prop)", nullptr, nullptr, pi1460, nullptr, nullptr},  // 1530 [13]
    {BUILTIN_FUNCTION, "int impostorAdded(int add,vector pos,vector rot)", nullptr, nullptr, pi1461, nullptr, nullptr},  // 1531 [15]
    {BUILTIN_FUNCTION, "int setAddedTag(int add,int prop)", nullptr, nullptr, pi1462, nullptr, nullptr},  // 1532 [13]
    {BUILTIN_FUNCTION, "int setAddedLinkCollision(int add,int tag)", nullptr, nullptr, pi1463, nullptr, nullptr},  // 1533 [15]
    {BUILTIN_FUNCTION, "int resetBonesAnim(int n,char * name,float speed)", nullptr, nullptr, pi1464, nullptr, nullptr},  // 1534 [13]
    {BUILTIN_FUNCTION, "int setBonesAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", nullptr, nullptr, pi1465, nullptr, nullptr},  // 1535 [13]
    {BUILTIN_FUNCTION, "int setAlterationBones(int wo,int node,float rx,float ry,float rz,int modulo)", nullptr, nullptr, pi1466, nullptr, nullptr},  // 1536 [13]
    {BUILTIN_FUNCTION, "int setWorldBones(int wo,int key1,int key2,float t)", nullptr, nullptr, pi1467, nullptr, nullptr},  // 1537 [13]
    {BUILTIN_FUNCTION, "int setWorldBonesTwo(int wo,int k11,int k12,float t1,int k21,int k22,float t2,float t)", nullptr, nullptr, pi1468, nullptr, nullptr},  // 1538 [13]
    {BUILTIN_FUNCTION, "int setWorldBonesScale(int N,int np,vector scale)", nullptr, nullptr, pi1469, nullptr, nullptr},  // 1539 [13]
    {BUILTIN_FUNCTION, "int setWorldBonesEulers(int N,int np,vector angles)", nullptr, nullptr, pi1470, nullptr, nullptr},  // 1540 [13]
    {BUILTIN_FUNCTION, "int getWorldBonesEulers(int N,int np,vector angles)", nullptr, nullptr, pi1471, nullptr, nullptr},  // 1541 [13]
    {BUILTIN_FUNCTION, "int addWorldBonesEulers(int N,int np,vector angles)", nullptr, nullptr, pi1472, nullptr, nullptr},  // 1542 [13]
    {BUILTIN_FUNCTION, "int setWorldBonesTranslate(int N,int np,vector trans)", nullptr, nullptr, pi1473, nullptr, nullptr},  // 1543 [13]
    {BUILTIN_FUNCTION, "int getWorldBonesTranslate(int N,int np,vector trans)", nullptr, nullptr, pi1474, nullptr, nullptr},  // 1544 [13]
    {BUILTIN_FUNCTION, "int addWorldBonesTranslate(int N,int np,vector trans)", nullptr, nullptr, pi1475, nullptr, nullptr},  // 1545 [13]
    {BUILTIN_FUNCTION, "int createPropBonesTree(int prop,int wo)", nullptr, nullptr, pi1476, nullptr, nullptr},  // 1546 [13]
    {BUILTIN_FUNCTION, "int createPropFullBonesTree(int prop,int wo)", nullptr, nullptr, pi1477, nullptr, nullptr},  // 1547 [13]
    {BUILTIN_FUNCTION, "int createPropBonesTreeNoNorm(int prop,int wo)", nullptr, nullptr, pi1478, nullptr, nullptr},  // 1548 [13]
    {BUILTIN_FUNCTION, "int createPropFullBonesTreeNoNorm(int prop,int wo)", nullptr, nullptr, pi1479, nullptr, nullptr},  // 1549 [13]
    {BUILTIN_FUNCTION, "int createPropPlacedBonesTree(int prop,int wo,vector coo,vector rot)", nullptr, nullptr, pi1480, nullptr, nullptr},  // 1550 [13]
    {BUILTIN_FUNCTION, "int createPropPlacedFullBonesTree(int prop,int wo,vector coo,vector rot)", nullptr, nullptr, pi1481, nullptr, nullptr},  // 1551 [13]
    {BUILTIN_FUNCTION, "int createPropPlacedBonesTreeNoNorm(int prop,int wo,vector coo,vector rot)", nullptr, nullptr, pi1482, nullptr, nullptr},  // 1552 [13]
    {BUILTIN_FUNCTION, "int createPropPlacedFullBonesTreeNoNorm(int prop,int wo,vector coo,vector rot)", nullptr, nullptr, pi1483, nullptr, nullptr},  // 1553 [13]
    {BUILTIN_FUNCTION, "int createPropNodeBonesTree(int prop,int wo,int affect)", nullptr, nullptr, pi1484, nullptr, nullptr},  // 1554 [13]
    {BUILTIN_FUNCTION, "int createPropPlacedNodeBonesTree(int prop,int wo,vector coo,vector rot,int affect)", nullptr, nullptr, pi1485, nullptr, nullptr},  // 1555 [13]
    {BUILTIN_FUNCTION, "int resetKeyBonesTree(int wo,int key)", nullptr, nullptr, pi1486, nullptr, nullptr},  // 1556 [13]
    {BUILTIN_FUNCTION, "int copyKeyBonesTree(int wo,int key,int from)", nullptr, nullptr, pi1487, nullptr, nullptr},  // 1557 [13]
    {BUILTIN_FUNCTION, "int addKeyBonesTree(int wo,int key,int from)", nullptr, nullptr, pi1488, nullptr, nullptr},  // 1558 [13]
    {BUILTIN_FUNCTION, "int quatsKeyBonesTree(int wo,int key)", nullptr, nullptr, pi1489, nullptr, nullptr},  // 1559 [13]
    {BUILTIN_FUNCTION, "int eulersKeyBonesTree(int wo,int key)", nullptr, nullptr, pi1490, nullptr, nullptr},  // 1560 [13]
    {BUILTIN_FUNCTION, "int copyKeysBonesTree(int dest,int start,int src,int from,int nb)", nullptr, nullptr, pi1491, nullptr, nullptr},  // 1561 [13]
    {BUILTIN_FUNCTION, "int getNbNodesBonesTree(int wo)", nullptr, nullptr, pi1492, nullptr, nullptr},  // 1562 [13]
    {BUILTIN_FUNCTION, "int getDepthNodeBonesTree(int wo,int node)", nullptr, nullptr, pi1493, nullptr, nullptr},  // 1563 [13]
    {BUILTIN_FUNCTION, "int getChildsNodeBonesTree(int wo,int node,char * nametabint)", nullptr, nullptr, pi1494, nullptr, nullptr},  // 1564 [13]
    {BUILTIN_FUNCTION, "int resetNodeKeyBonesTree(int wo,int key,int node)", nullptr, nullptr, pi1495, nullptr, nullptr},  // 1565 [13]
    {BUILTIN_FUNCTION, "int setEulersKeyBonesTree(int wo,int key,int node,vector eulers)", nullptr, nullptr, pi1496, nullptr, nullptr},  // 1566 [13]
    {BUILTIN_FUNCTION, "int getEulersKeyBonesTree(int wo,int key,int node,vector eulers)", nullptr, nullptr, pi1497, nullptr, nullptr},  // 1567 [13]
    {BUILTIN_FUNCTION, "int setPivotsKeyBonesTree(int wo,int key,int node,vector trans)", nullptr, nullptr, pi1498, nullptr, nullptr},  // 1568 [13]
    {BUILTIN_FUNCTION, "int getPivotsKeyBonesTree(int wo,int key,int node,vector trans)", nullptr, nullptr, pi1499, nullptr, nullptr},  // 1569 [13]
    {BUILTIN_FUNCTION, "int calcPhysicBonesTree(int wo,int key,int vit,vector move,float dt)", nullptr, nullptr, pi1500, nullptr, nullptr},  // 1570 [13]
    {BUILTIN_FUNCTION, "int calcPhysicBaseBonesTree(int wo,int key,int vit,vector move,float dt)", nullptr, nullptr, pi1501, nullptr, nullptr},  // 1571 [13]
    {BUILTIN_FUNCTION, "int calcPhysicFullBonesTree(int wo,int key,int vit,vector move,float dt,int base,float momentum,float velocity,vector gravity)", nullptr, nullptr, pi1502, nullptr, nullptr},  // 1572 [13]
    {BUILTIN_FUNCTION, "int calcPhysicRootFullBonesTree(int wo,int key,int vit,vector move,vector rootmove,float dt,int base,float momentum,float velocity,vector gravity,float ymax)", nullptr, nullptr, pi1503, nullptr, nullptr},  // 1573 [13]
    {BUILTIN_FUNCTION, "int setBonesTreeRootFixed(int toggle)", nullptr, nullptr, pi1504, nullptr, nullptr},  // 1574 [13]
    {BUILTIN_FUNCTION, "int resetMorphAnim(int n,char * name,float speed)", nullptr, nullptr, pi1505, nullptr, nullptr},  // 1575 [13]
    {BUILTIN_FUNCTION, "int setMorphAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", nullptr, nullptr, pi1506, nullptr, nullptr},  // 1576 [13]
    {BUILTIN_FUNCTION, "int setAddedMorph(int n,int key1,int key2,float t)", nullptr, nullptr, pi1507, nullptr, nullptr},  // 1577 [13]
    {BUILTIN_FUNCTION, "int setAnimBonesKey(int key,int nobj,int val)", nullptr, nullptr, pi1508, nullptr, nullptr},  // 1578 [13]
    {BUILTIN_FUNCTION, "int setAnimMorphKey(int key,int nobj,int val)", nullptr, nullptr, pi1509, nullptr, nullptr},  // 1579 [13]
    {BUILTIN_FUNCTION, "int setAnimPositions(int key,int nobj,float x,float y,float z)", nullptr, nullptr, pi1510, nullptr, nullptr},  // 1580 [13]
    {BUILTIN_FUNCTION, "int setAnimRotations(int key,int nobj,float x,float y,float z)", nullptr, nullptr, pi1511, nullptr, nullptr},  // 1581 [13]
    {BUILTIN_FUNCTION, "int setAnimPositionsAdded(int key,int nobj,float x,float y,float z)", nullptr, nullptr, pi1512, nullptr, nullptr},  // 1582 [13]
    {BUILTIN_FUNCTION, "int setAnimRotationsAdded(int key,int nobj,float x,float y,float z)", nullptr, nullptr, pi1513, nullptr, nullptr},  // 1583 [13]
    {BUILTIN_FUNCTION, "int setAnimCamera(int key,float x,float y,float z)", nullptr, nullptr, pi1514, nullptr, nullptr},  // 1584 [13]
    {BUILTIN_FUNCTION, "int setAnimTarget(int key,float x,float y,float z)", nullptr, nullptr, pi1515, nullptr, nullptr},  // 1585 [13]
    {BUILTIN_FUNCTION, "int setAnimZoom(int key,float zoom)", nullptr, nullptr, pi1516, nullptr, nullptr},  // 1586 [21]
    {BUILTIN_FUNCTION, "int getAnimNb()", nullptr, nullptr, pi1517, nullptr, nullptr},  // 1587 [21]
    {BUILTIN_FUNCTION, "int getAnimPositions(int key,int nobj,vector v)", nullptr, nullptr, pi1518, nullptr, nullptr},  // 1588 [13]
    {BUILTIN_FUNCTION, "int getAnimRotations(int key,int nobj,vector v)", nullptr, nullptr, pi1519, nullptr, nullptr},  // 1589 [13]
    {BUILTIN_FUNCTION, "int getAnimPositionsAdded(int key,int nobj,vector v)", nullptr, nullptr, pi1520, nullptr, nullptr},  // 1590 [13]
    {BUILTIN_FUNCTION, "int getAnimRotationsAdded(int key,int nobj,vector v)", nullptr, nullptr, pi1521, nullptr, nullptr},  // 1591 [13]
    {BUILTIN_FUNCTION, "int getAnimCamera(int key,vector v)", nullptr, nullptr, pi1522, nullptr, nullptr},  // 1592 [13]
    {BUILTIN_FUNCTION, "int getAnimTarget(int key,vector v)", nullptr, nullptr, pi1523, nullptr, nullptr},  // 1593 [13]
    {BUILTIN_FUNCTION, "int setBackground(int nt)", nullptr, nullptr, pi1524, nullptr, nullptr},  // 1594 [13]
    {BUILTIN_FUNCTION, "int positionAnimWorldObject(int wo,int key,vector res)", nullptr, nullptr, pi1525, nullptr, nullptr},  // 1595 [13]
    {BUILTIN_FUNCTION, "int positionAnimWorldObjectAdded(int add,int key,vector res)", nullptr, nullptr, pi1526, nullptr, nullptr},  // 1596 [13]
    {BUILTIN_FUNCTION, "int rotationAnimWorldObject(int wo,int key,vector res)", nullptr, nullptr, pi1527, nullptr, nullptr},  // 1597 [13]
    {BUILTIN_FUNCTION, "int rotationAnimWorldObjectAdded(int add,int key,vector res)", nullptr, nullptr, pi1528, nullptr, nullptr},  // 1598 [13]
    {BUILTIN_FUNCTION, "int orientationAnimWorldObjectAdded(int add,int key,vector res)", nullptr, nullptr, pi1529, nullptr, nullptr},  // 1599 [13]
    {BUILTIN_FUNCTION, "int positionMatrixAnimWorldObject(int wo,int key,vector res)", nullptr, nullptr, pi1530, nullptr, nullptr},  // 1600 [13]
    {BUILTIN_FUNCTION, "int positionMatrixAnimWorldObjectAdded(int add,int key,vector res)", nullptr, nullptr, pi1531, nullptr, nullptr},  // 1601 [13]
    {BUILTIN_FUNCTION, "int orientationMatrixAnimWorldObject(int wo,int key,vector res)", nullptr, nullptr, pi1532, nullptr, nullptr},  // 1602 [13]
    {BUILTIN_FUNCTION, "int orientationMatrixAnimWorldObjectAdded(int add,int key,vector res)", nullptr, nullptr, pi1533, nullptr, nullptr},  // 1603 [13]
    {BUILTIN_FUNCTION, "int interpolationAnimWorldObject(int wo,int k1,int k2,float t)", nullptr, nullptr, pi1534, nullptr, nullptr},  // 1604 [13]
    {BUILTIN_FUNCTION, "int interpolationAnimWorldObjectAdded(int add,int k1,int k2,float t)", nullptr, nullptr, pi1535, nullptr, nullptr},  // 1605 [13]
    {BUILTIN_FUNCTION, "int interpolationAnimCamera(int k1,int k2,float t)", nullptr, nullptr, pi1536, nullptr, nullptr},  // 1606 [13]
    {BUILTIN_FUNCTION, "int activateAnimation(int toggle)", nullptr, nullptr, pi1537, nullptr, nullptr},  // 1607 [13]
    {BUILTIN_FUNCTION, "int globalAnimationCoo(float x,float y,float z)", nullptr, nullptr, pi1538, nullptr, nullptr},  // 1608 [13]
    {BUILTIN_FUNCTION, "int globalAnimationRot(float x,float y,float z)", nullptr, nullptr, pi1539, nullptr, nullptr},  // 1609 [13]
    {BUILTIN_FUNCTION, "int groupWorldVisible(int group,int vs)", nullptr, nullptr, pi1540, nullptr, nullptr},  // 1610 [13]
    {BUILTIN_FUNCTION, "int groupAddedVisible(int group,int vs)", nullptr, nullptr, pi1541, nullptr, nullptr},  // 1611 [13]
    {BUILTIN_FUNCTION, "int setSceneID(int group)", nullptr, nullptr, pi1542, nullptr, nullptr},  // 1612 [13]
    {BUILTIN_FUNCTION, "int getSceneID()", nullptr, nullptr, pi1543, nullptr, nullptr},  // 1613 [13]
    {BUILTIN_FUNCTION, "int toggleAddedVisible(int n,int vs)", nullptr, nullptr, pi1544, nullptr, nullptr},  // 1614 [13]
    {BUILTIN_FUNCTION, "int toggleWorldVisible(int n,int vs)", nullptr, nullptr, pi1545, nullptr, nullptr},  // 1615 [13]
    {BUILTIN_FUNCTION, "int toggleAddedOnlyShadows(int n,int sh)", nullptr, nullptr, pi1546, nullptr, nullptr},  // 1616 [13]
    {BUILTIN_FUNCTION, "int toggleWorldOnlyShadows(int n,int sg)", nullptr, nullptr, pi1547, nullptr, nullptr},  // 1617 [13]
    {BUILTIN_FUNCTION, "int toggleAddedAnim(int n,int on)", nullptr, nullptr, pi1548, nullptr, nullptr},  // 1618 [13]
    {BUILTIN_FUNCTION, "int toggleAddedAnimRotation(int n,int on)", nullptr, nullptr, pi1549, nullptr, nullptr},  // 1619 [13]
    {BUILTIN_FUNCTION, "int toggleWorldAnim(int n,int on)", nullptr, nullptr, pi1550, nullptr, nullptr},  // 1620 [13]
    {BUILTIN_FUNCTION, "int isMouseOnAdded(int n)", nullptr, nullptr, pi1551, nullptr, nullptr},  // 1621 [21]
    {BUILTIN_FUNCTION, "int focus(int n)", nullptr, nullptr, pi1552, nullptr, nullptr},  // 1622 [13]
    {BUILTIN_FUNCTION, "int focusAdded(int n)", nullptr, nullptr, pi1553, nullptr, nullptr},  // 1623 [13]
    {BUILTIN_FUNCTION, "int focusClone(int n)", nullptr, nullptr, pi1554, nullptr, nullptr},  // 1624 [13]
    {BUILTIN_FUNCTION, "int Focus(int n)", nullptr, nullptr, pi1555, nullptr, nullptr},  // 1625 [13]
    {BUILTIN_FUNCTION, "int FocusAdded(int n)", nullptr, nullptr, pi1556, nullptr, nullptr},  // 1626 [13]
    {BUILTIN_FUNCTION, "int FocusClone(int n)", nullptr, nullptr, pi1554, nullptr, nullptr},  // 1627 [13]
    {BUILTIN_FUNCTION, "int cameraObjectX(int add,vector dir)", nullptr, nullptr, pi1557, nullptr, nullptr},  // 1628 [13]
    {BUILTIN_FUNCTION, "int cameraObjectY(int add,vector dir)", nullptr, nullptr, pi1558, nullptr, nullptr},  // 1629 [13]
    {BUILTIN_FUNCTION, "int cameraObjectZ(int add,vector dir)", nullptr, nullptr, pi1559, nullptr, nullptr},  // 1630 [13]
    {BUILTIN_FUNCTION, "int camerAddedX(int add)", nullptr, nullptr, pi1560, nullptr, nullptr},  // 1631 [13]
    {BUILTIN_FUNCTION, "int camerAddedY(int add)", nullptr, nullptr, pi1561, nullptr, nullptr},  // 1632 [13]
    {BUILTIN_FUNCTION, "int camerAddedZ(int add)", nullptr, nullptr, pi1562, nullptr, nullptr},  // 1633 [13]
    {BUILTIN_FUNCTION, "int cameraTrack(float x,float y,float z)", nullptr, nullptr, pi1563, nullptr, nullptr},  // 1634 [13]
    {BUILTIN_FUNCTION, "int noCameraTrack()", nullptr, nullptr, pi1564, nullptr, nullptr},  // 1635 [13]
    {BUILTIN_FUNCTION, "int CameraTrack(float x,float y,float z)", nullptr, nullptr, pi1565, nullptr, nullptr},  // 1636 [13]
    {BUILTIN_FUNCTION, "int unSetCameraPosition()", nullptr, nullptr, pi1566, nullptr, nullptr},  // 1637 [13]
    {BUILTIN_FUNCTION, "int resetCameraTargetVIEW()", nullptr, nullptr, pi1567, nullptr, nullptr},  // 1638 [13]
    {BUILTIN_FUNCTION, "int setOwnView(vector camera,vector target,float roll)", nullptr, nullptr, pi1568, nullptr, nullptr},  // 1639 [13]
    {BUILTIN_FUNCTION, "int setCamera(float x,float y,float z)", nullptr, nullptr, pi1569, nullptr, nullptr},  // 1640 [13]
    {BUILTIN_FUNCTION, "int setTarget(float x,float y,float z)", nullptr, nullptr, pi1570, nullptr, nullptr},  // 1641 [13]
    {BUILTIN_FUNCTION, "int retrieveCameraTarget()", nullptr, nullptr, pi1571, nullptr, nullptr},  // 1642 [13]
    {BUILTIN_FUNCTION, "int retrieveCameraTarget2()", nullptr, nullptr, pi1572, nullptr, nullptr},  // 1643 [13]
    {BUILTIN_FUNCTION, "int toggleInteractions(int state)", nullptr, nullptr, pi1573, nullptr, nullptr},  // 1644 [15]
    {BUILTIN_FUNCTION, "int stopAnim()", nullptr, nullptr, pi1574, nullptr, nullptr},  // 1645 [21]
    {BUILTIN_FUNCTION, "int StopAnim()", nullptr, nullptr, pi1574, nullptr, nullptr},  // 1646 [21]
    {BUILTIN_FUNCTION, "int setAnimSpeed(float speed)", nullptr, nullptr, pi1575, nullptr, nullptr},  // 1647 [13]
    {BUILTIN_FUNCTION, "int setObjectPosition(int nwo,float x,float y,float z)", nullptr, nullptr, pi1576, nullptr, nullptr},  // 1648 [13]
    {BUILTIN_FUNCTION, "int setObjectRotation(int nwo,float rx,float ry,float rz)", nullptr, nullptr, pi1577, nullptr, nullptr},  // 1649 [13]
    {BUILTIN_FUNCTION, "int setObjectText(int nwo,char *str)", nullptr, nullptr, pi1578, nullptr, nullptr},  // 1650 [13]
    {BUILTIN_FUNCTION, "int setObjectAddedPosition(int nwod,float x,float y,float z)", nullptr, nullptr, pi1579, nullptr, nullptr},  // 1651 [13]
    {BUILTIN_FUNCTION, "int setObjectAddedToAdded(int nwod,int nn)", nullptr, nullptr, pi1580, nullptr, nullptr},  // 1652 [13]
    {BUILTIN_FUNCTION, "int setObjectAddedStartPosition(int nwod)", nullptr, nullptr, pi1581, nullptr, nullptr},  // 1653 [13]
    {BUILTIN_FUNCTION, "int setObjectStartPosition(int nwod)", nullptr, nullptr, pi1582, nullptr, nullptr},  // 1654 [13]
    {BUILTIN_FUNCTION, "int setObjectAddedRotation(int nwod,float rx,float ry,float rz)", nullptr, nullptr, pi1583, nullptr, nullptr},  // 1655 [13]
    {BUILTIN_FUNCTION, "int setObjectAddedText(int nwod,char *str)", nullptr, nullptr, pi1584, nullptr, nullptr},  // 1656 [13]
    {BUILTIN_FUNCTION, "int setTextAnimSpeed(int n,float spd)", nullptr, nullptr, pi1585, nullptr, nullptr},  // 1657 [21]
    {BUILTIN_FUNCTION, "int setTextAnimZoomSpeed(int n,float spd)", nullptr, nullptr, pi1586, nullptr, nullptr},  // 1658 [21]
    {BUILTIN_FUNCTION, "int setAnimZoomSpeed(int n,float spd)", nullptr, nullptr, pi1586, nullptr, nullptr},  // 1659 [21]
    {BUILTIN_FUNCTION, "int setAddedMatrices(int n,matrix m,matrix mr)", nullptr, nullptr, pi1587, nullptr, nullptr},  // 1660 [13]
    {BUILTIN_FUNCTION, "int toggleAddedMatrices(int n,int onoff)", nullptr, nullptr, pi1588, nullptr, nullptr},  // 1661 [13]
    {BUILTIN_FUNCTION, "int getAddedMatrix(int n,matrix m)", nullptr, nullptr, pi1589, nullptr, nullptr},  // 1662 [13]
    {BUILTIN_FUNCTION, "int getAddedOrientationMatrix(int n,matrix m)", nullptr, nullptr, pi1590, nullptr, nullptr},  // 1663 [13]
    {BUILTIN_FUNCTION, "int getWorldMatrix(int n,matrix m)", nullptr, nullptr, pi1591, nullptr, nullptr},  // 1664 [13]
    {BUILTIN_FUNCTION, "int getWorldOrientationMatrix(int n,matrix m)", nullptr, nullptr, pi1592, nullptr, nullptr},  // 1665 [13]
    {BUILTIN_FUNCTION, "int setScriptAdded(int add)", nullptr, nullptr, pi1593, nullptr, nullptr},  // 1666 [13]
    {BUILTIN_FUNCTION, "int getNbLine()", nullptr, nullptr, pi1594, nullptr, nullptr},  // 1667 [21]
    {BUILTIN_FUNCTION, "int setLine(int line)", nullptr, nullptr, pi1595, nullptr, nullptr},  // 1668 [21]
    {BUILTIN_FUNCTION, "int gotoLabel(char *label)", nullptr, nullptr, pi1596, nullptr, nullptr},  // 1669 [21]
    {BUILTIN_FUNCTION, "int testStringScript(int add,char *s)", nullptr, nullptr, pi1597, nullptr, nullptr},  // 1670 [15]
    {BUILTIN_FUNCTION, "int resetConditions()", nullptr, nullptr, pi1598, nullptr, nullptr},  // 1671 [15]
    {BUILTIN_FUNCTION, "int addCondition(char *cond)", nullptr, nullptr, pi1599, nullptr, nullptr},  // 1672 [15]
    {BUILTIN_FUNCTION, "int resetActions()", nullptr, nullptr, pi1600, nullptr, nullptr},  // 1673 [15]
    {BUILTIN_FUNCTION, "int addAction(int n,char *action)", nullptr, nullptr, pi1601, nullptr, nullptr},  // 1674 [15]
    {BUILTIN_FUNCTION, "int testCase()", nullptr, nullptr, pi1602, nullptr, nullptr},  // 1675 [21]
    {BUILTIN_FUNCTION, "int testInit()", nullptr, nullptr, pi1603, nullptr, nullptr},  // 1676 [21]
    {BUILTIN_FUNCTION, "int testStringCondition(char *s)", nullptr, nullptr, pi1604, nullptr, nullptr},  // 1677 [15]
    {BUILTIN_FUNCTION, "int testStringAction(char *s)", nullptr, nullptr, pi1605, nullptr, nullptr},  // 1678 [15]
    {BUILTIN_FUNCTION, "int testString(char *s)", nullptr, nullptr, pi1606, nullptr, nullptr},  // 1679 [15]
    {BUILTIN_FUNCTION, "int getStringsActionCondition(char *cond,char *act)", nullptr, nullptr, pi1607, nullptr, nullptr},  // 1680 [15]
    {BUILTIN_FUNCTION, "int resetTextParam()", nullptr, nullptr, pi1608, nullptr, nullptr},  // 1681 [21]
    {BUILTIN_FUNCTION, "int setcTextParam(int n)", nullptr, nullptr, pi1609, nullptr, nullptr},  // 1682 [21]
    {BUILTIN_FUNCTION, "int setiTextParam(int n)", nullptr, nullptr, pi1609, nullptr, nullptr},  // 1683 [21]
    {BUILTIN_FUNCTION, "int setfTextParam(float f)", nullptr, nullptr, pi1610, nullptr, nullptr},  // 1684 [21]
    {BUILTIN_FUNCTION, "int setsTextParam(char *s)", nullptr, nullptr, pi1611, nullptr, nullptr},  // 1685 [21]
    {BUILTIN_FUNCTION, "int drawTextParam(char *format,float x,float y,float r,float g,float b,float scale)", nullptr, nullptr, pi1612, nullptr, nullptr},  // 1686 [21]
    {BUILTIN_FUNCTION, "int drawCenteredTextParam(char *format,float x,float y,float r,float g,float b,float scale)", nullptr, nullptr, pi1613, nullptr, nullptr},  // 1687 [21]
    {BUILTIN_FUNCTION, "int drawRightTextParam(char *format,float x,float y,float r,float g,float b,float scale)", nullptr, nullptr, pi1614, nullptr, nullptr},  // 1688 [21]
    {BUILTIN_FUNCTION, "int drawText3DParam(char *format,float x,float y,float z,float r,float g,float b,float scale)", nullptr, nullptr, pi1615, nullptr, nullptr},  // 1689 [21]
    {BUILTIN_FUNCTION, "int getAddedTag(char *s,int n)", nullptr, nullptr, pi1616, nullptr, nullptr},  // 1690 [13]
    {BUILTIN_FUNCTION, "float drawCar(float x,float y,int ch,float scale,float r,float g,float b)", nullptr, nullptr, nullptr, pf1617, nullptr},  // 1691 [13]
    {BUILTIN_FUNCTION, "int drawString(float x,float y,char *_s,float scale,float r,float g,float b)", nullptr, nullptr, pi1618, nullptr, nullptr},  // 1692 [21]
    {BUILTIN_FUNCTION, "int drawStringMultiline(float x,float y,char *_s,float scale,float r,float g,float b)", nullptr, nullptr, pi1619, nullptr, nullptr},  // 1693 [21]
    {BUILTIN_FUNCTION, "int drawStringCenter(float x,float y,char *_s,float scale,float r,float g,float b)", nullptr, nullptr, pi1620, nullptr, nullptr},  // 1694 [21]
    {BUILTIN_FUNCTION, "float lenString(char *_s,float scale)", nullptr, nullptr, nullptr, pf1621, nullptr},  // 1695 [21]
    {BUILTIN_FUNCTION, "float heightFont(float scale)", nullptr, nullptr, nullptr, pf1622, nullptr},  // 1696 [21]
    {BUILTIN_FUNCTION, "int createFont(int font,char *filename,int r,int g,int b,int ro,int go,int bo,int size,int bold,int outline,int force)", nullptr, nullptr, pi1623, nullptr, nullptr},  // 1697 [21]
    {BUILTIN_FUNCTION, "int createFontFromImage(int font,char *fname,char *corres)", nullptr, nullptr, pi1624, nullptr, nullptr},  // 1698 [21]
    {BUILTIN_FUNCTION, "int setAlphaFont(float al)", nullptr, nullptr, pi1625, nullptr, nullptr},  // 1699 [21]
    {BUILTIN_FUNCTION, "int freeFont(int font)", nullptr, nullptr, pi1626, nullptr, nullptr},  // 1700 [21]
    {BUILTIN_FUNCTION, "int setFont(int font)", nullptr, nullptr, pi1627, nullptr, nullptr},  // 1701 [21]
    {BUILTIN_FUNCTION, "int initConsole(int w,int h)", nullptr, nullptr, pi1628, nullptr, nullptr},  // 1702 [21]
    {BUILTIN_FUNCTION, "int drawConsole(int show)", nullptr, nullptr, pi1629, nullptr, nullptr},  // 1703 [21]
    {BUILTIN_FUNCTION, "int drawConsoleBorder(int show,int x1,int y1,int x2,int y2)", nullptr, nullptr, pi1630, nullptr, nullptr},  // 1704 [21]
    {BUILTIN_FUNCTION, "int print(char *_s)", nullptr, nullptr, pi1631, nullptr, nullptr},  // 1705 [21]
    {BUILTIN_FUNCTION, "int printchar(int c)", nullptr, nullptr, pi1632, nullptr, nullptr},  // 1706 [21]
    {BUILTIN_FUNCTION, "int border(int x1,int y1,int x2,int y2)", nullptr, nullptr, pi1633, nullptr, nullptr},  // 1707 [21]
    {BUILTIN_FUNCTION, "int scroll()", nullptr, nullptr, pi1634, nullptr, nullptr},  // 1708 [21]
    {BUILTIN_FUNCTION, "int scrollup()", nullptr, nullptr, pi1635, nullptr, nullptr},  // 1709 [21]
    {BUILTIN_FUNCTION, "int scrolldown()", nullptr, nullptr, pi1636, nullptr, nullptr},  // 1710 [21]
    {BUILTIN_FUNCTION, "int scrollleft()", nullptr, nullptr, pi1637, nullptr, nullptr},  // 1711 [21]
    {BUILTIN_FUNCTION, "int scrollright()", nullptr, nullptr, pi1638, nullptr, nullptr},  // 1712 [21]
    {BUILTIN_FUNCTION, "int fullscrollup()", nullptr, nullptr, pi1639, nullptr, nullptr},  // 1713 [21]
    {BUILTIN_FUNCTION, "int fullscrolldown()", nullptr, nullptr, pi1640, nullptr, nullptr},  // 1714 [21]
    {BUILTIN_FUNCTION, "int console(int edit)", nullptr, nullptr, pi1641, nullptr, nullptr},  // 1715 [21]
    {BUILTIN_FUNCTION, "int locate(int x,int y)", nullptr, nullptr, pi1642, nullptr, nullptr},  // 1716 [21]
    {BUILTIN_FUNCTION, "int bgalpha(int alpha)", nullptr, nullptr, pi1643, nullptr, nullptr},  // 1717 [21]
    {BUILTIN_FUNCTION, "int bgcolor(int r,int g,int b)", nullptr, nullptr, pi1644, nullptr, nullptr},  // 1718 [21]
    {BUILTIN_FUNCTION, "int color(int r,int g,int b)", nullptr, nullptr, pi1645, nullptr, nullptr},  // 1719 [21]
    {BUILTIN_FUNCTION, "int cls()", nullptr, nullptr, pi1646, nullptr, nullptr},  // 1720 [21]
    {BUILTIN_FUNCTION, "int locationx()", nullptr, nullptr, pi1647, nullptr, nullptr},  // 1721 [21]
    {BUILTIN_FUNCTION, "int locationy()", nullptr, nullptr, pi1648, nullptr, nullptr},  // 1722 [21]
    {BUILTIN_FUNCTION, "int coordx()", nullptr, nullptr, pi1649, nullptr, nullptr},  // 1723 [21]
    {BUILTIN_FUNCTION, "int coordy()", nullptr, nullptr, pi1650, nullptr, nullptr},  // 1724 [21]
    {BUILTIN_FUNCTION, "int getcolor()", nullptr, nullptr, pi1651, nullptr, nullptr},  // 1725 [21]
    {BUILTIN_FUNCTION, "int gettext(char *_var,int len)", nullptr, nullptr, nullptr, nullptr, pc1652},  // 1726 [21]
    {BUILTIN_FUNCTION, "int gettextspace(char *_var)", nullptr, nullptr, nullptr, nullptr, pc1653},  // 1727 [21]
    {BUILTIN_FUNCTION, "int leftspace()", nullptr, nullptr, pi1654, nullptr, nullptr},  // 1728 [21]
    {BUILTIN_FUNCTION, "int rightspace()", nullptr, nullptr, pi1655, nullptr, nullptr},  // 1729 [21]
    {BUILTIN_FUNCTION, "int linefeed(int ln,char *var)", nullptr, nullptr, nullptr, nullptr, pc1656},  // 1730 [21]
    {BUILTIN_FUNCTION, "int charfeed(int x,int y)", nullptr, nullptr, pi1657, nullptr, nullptr},  // 1731 [21]
    {BUILTIN_FUNCTION, "int leftspacechar(char *_var,int pos)", nullptr, nullptr, nullptr, nullptr, pc1658},  // 1732 [21]
    {BUILTIN_FUNCTION, "int rightspacechar(char *_var,int pos)", nullptr, nullptr, nullptr, nullptr, pc1659},  // 1733 [21]
    {BUILTIN_FUNCTION, "int nextcodeline(char * _code,int line,int sizeline,int nblinemax)", nullptr, nullptr, pi1660, nullptr, nullptr},  // 1734 [21]
    {BUILTIN_FUNCTION, "int retrieveint(char *_var)", nullptr, nullptr, pi1661, nullptr, nullptr},  // 1735 [21]
    {BUILTIN_FUNCTION, "float retrievefloat(char *_var)", nullptr, nullptr, nullptr, pf1662, nullptr},  // 1736 [21]
    {BUILTIN_FUNCTION, "int strretrieveint(char *_var)", nullptr, nullptr, pi1663, nullptr, nullptr},  // 1737 [21]
    {BUILTIN_FUNCTION, "float strretrievefloat(char *_var)", nullptr, nullptr, nullptr, pf1664, nullptr},  // 1738 [21]
    {BUILTIN_FUNCTION, "int parentheses(char *_varsrc,char *_vardest)", nullptr, nullptr, nullptr, nullptr, pc1665},  // 1739 [21]
    {BUILTIN_FUNCTION, "int brackets(char *_varsrc,char *_vardest)", nullptr, nullptr, nullptr, nullptr, pc1666},  // 1740 [21]
    {BUILTIN_FUNCTION, "int bracketsoffset(char *_varsrc,int ofs,char *_vardest)", nullptr, nullptr, nullptr, nullptr, pc1667},  // 1741 [21]
    {BUILTIN_FUNCTION, "int guillemets(char *_varsrc,char *_vardest)", nullptr, nullptr, nullptr, nullptr, pc1668},  // 1742 [21]
    {BUILTIN_FUNCTION, "int strparentheses(char *_src,char *_dest)", nullptr, nullptr, pi1669, nullptr, nullptr},  // 1743 [21]
    {BUILTIN_FUNCTION, "int strparenthesesbool(char *_src,char *_dest)", nullptr, nullptr, pi1670, nullptr, nullptr},  // 1744 [21]
    {BUILTIN_FUNCTION, "int strmatchingntervals(char *_src,char *_dest,char * _start,char * _end)", nullptr, nullptr, pi1671, nullptr, nullptr},  // 1745 [21]
    {BUILTIN_FUNCTION, "int strbrackets(char *_src,char *_dest)", nullptr, nullptr, pi1672, nullptr, nullptr},  // 1746 [21]
    {BUILTIN_FUNCTION, "int strbracketsoffset(char *_src,int ofs,char *_dest)", nullptr, nullptr, pi1673, nullptr, nullptr},  // 1747 [21]
    {BUILTIN_FUNCTION, "int strguillemets(char *_src,char *_dest)", nullptr, nullptr, pi1674, nullptr, nullptr},  // 1748 [21]
    {BUILTIN_FUNCTION, "int dissociatecomma(char *_varsrc,int ofs,char *_vardest,int size)", nullptr, nullptr, nullptr, nullptr, pc1675},  // 1749 [21]
    {BUILTIN_FUNCTION, "int strdissociatecomma(char *_src,int ofs,char *_dest,int size)", nullptr, nullptr, pi1676, nullptr, nullptr},  // 1750 [21]
    {BUILTIN_FUNCTION, "int dissociate(char *_varsrc,char *_vardest,int size)", nullptr, nullptr, nullptr, nullptr, pc1677},  // 1751 [21]
    {BUILTIN_FUNCTION, "int strdissociate(char *_varsrc,char *_vardest,int size)", nullptr, nullptr, pi1678, nullptr, nullptr},  // 1752 [21]
    {BUILTIN_FUNCTION, "int dissociatenoprth(char *_varsrc,char *_vardest,int size)", nullptr, nullptr, nullptr, nullptr, pc1679},  // 1753 [21]
    {BUILTIN_FUNCTION, "int dissociatenostring(char *_varsrc,char *_vardest,int size)", nullptr, nullptr, nullptr, nullptr, pc1680},  // 1754 [21]
    {BUILTIN_FUNCTION, "int listdirString(char *_ext,char *_svar,int size)", nullptr, nullptr, nullptr, nullptr, pc1681},  // 1755 [21]
    {BUILTIN_FUNCTION, "int copyFile(char * _srcfile,char * _destfile)", nullptr, nullptr, pi1682, nullptr, nullptr},  // 1756 [21]
    {BUILTIN_FUNCTION, "int importFile(char * _srcfile)", nullptr, nullptr, pi1683, nullptr, nullptr},  // 1757 [21]
    {BUILTIN_FUNCTION, "int insideOf(float x,float y,float z)", nullptr, nullptr, pi1684, nullptr, nullptr},  // 1758 [21]
    {BUILTIN_FUNCTION, "float distanceTo(int wo,float x,float y,float z,float dx,float dy,float dz)", nullptr, nullptr, nullptr, pf1685, nullptr},  // 1759 [13]
    {BUILTIN_FUNCTION, "int placeObjectOn(int wo,int object,float dist)", nullptr, nullptr, pi1686, nullptr, nullptr},  // 1760 [15]
    {BUILTIN_FUNCTION, "int placeAddedOn(int wo,int object,float dist)", nullptr, nullptr, pi1687, nullptr, nullptr},  // 1761 [15]
    {BUILTIN_FUNCTION, "float radius(int n)", nullptr, nullptr, nullptr, pf1688, nullptr},  // 1762 [13]
    {BUILTIN_FUNCTION, "float radiusAdded(int n)", nullptr, nullptr, nullptr, pf1689, nullptr},  // 1763 [13]
    {BUILTIN_FUNCTION, "float getWorldDistanceToGround(int wo)", nullptr, nullptr, nullptr, pf1690, nullptr},  // 1764 [13]
    {BUILTIN_FUNCTION, "float getAddedDistanceToGround(int wo)", nullptr, nullptr, nullptr, pf1691, nullptr},  // 1765 [13]
    {BUILTIN_FUNCTION, "int insideCube(vector p,vector O,float lx,float ly,float lz)", nullptr, nullptr, pi1692, nullptr, nullptr},  // 1766 [21]
    {BUILTIN_FUNCTION, "int insideCylinder(vector p,vector O,float R)", nullptr, nullptr, pi1693, nullptr, nullptr},  // 1767 [21]
    {BUILTIN_FUNCTION, "int insideCylinderAxe(vector p,vector O,vector axe,float R)", nullptr, nullptr, pi1694, nullptr, nullptr},  // 1768 [21]
    {BUILTIN_FUNCTION, "int insideSphere(vector p,vector O,float R)", nullptr, nullptr, pi1695, nullptr, nullptr},  // 1769 [21]
    {BUILTIN_FUNCTION, "int restoreCameraSettings()", nullptr, nullptr, pi1696, nullptr, nullptr},  // 1770 [13]
    {BUILTIN_FUNCTION, "int getSecondarySurfaceWidth(int nt)", nullptr, nullptr, pi1697, nullptr, nullptr},  // 1771 [13]
    {BUILTIN_FUNCTION, "int getSecondarySurfaceHeight(int nt)", nullptr, nullptr, pi1698, nullptr, nullptr},  // 1772 [13]
    {BUILTIN_FUNCTION, "int setupSecondarySurface(int nt,int w,int h)", nullptr, nullptr, pi1699, nullptr, nullptr},  // 1773 [13]
    {BUILTIN_FUNCTION, "int restoreSecondarySurfaces()", nullptr, nullptr, pi1700, nullptr, nullptr},  // 1774 [13]
    {BUILTIN_FUNCTION, "int setDistanceToScreen(float dist)", nullptr, nullptr, pi1701, nullptr, nullptr},  // 1775 [13]
    {BUILTIN_FUNCTION, "float getDistanceToScreen()", nullptr, nullptr, nullptr, pf1702, nullptr},  // 1776 [13]
    {BUILTIN_FUNCTION, "int setFov(float fov)", nullptr, nullptr, pi1703, nullptr, nullptr},  // 1777 [13]
    {BUILTIN_FUNCTION, "int setFovBase(float fov)", nullptr, nullptr, pi1704, nullptr, nullptr},  // 1778 [13]
    {BUILTIN_FUNCTION, "int setNearFar(float near,float far)", nullptr, nullptr, pi1705, nullptr, nullptr},  // 1779 [13]
    {BUILTIN_FUNCTION, "int isBoxVisible(vector mini,vector maxi)", nullptr, nullptr, pi1706, nullptr, nullptr},  // 1780 [13]
    {BUILTIN_FUNCTION, "int isBoxPositionVisible(vector pos,vector mini,vector maxi)", nullptr, nullptr, pi1707, nullptr, nullptr},  // 1781 [13]
    {BUILTIN_FUNCTION, "int isBoxVisiblePlane(vector mini,vector maxi)", nullptr, nullptr, pi1708, nullptr, nullptr},  // 1782 [13]
    {BUILTIN_FUNCTION, "int setFourtyAngle(float ang)", nullptr, nullptr, pi1709, nullptr, nullptr},  // 1783 [13]
    {BUILTIN_FUNCTION, "int executeYUB(char *fname)", nullptr, nullptr, pi1710, nullptr, nullptr},  // 1784 [21]
    {BUILTIN_FUNCTION, "int setExecuteYUB(char *name)", nullptr, nullptr, pi1711, nullptr, nullptr},  // 1785 [21]
    {BUILTIN_FUNCTION, "int cmpExecuteYUB(char *str)", nullptr, nullptr, pi1712, nullptr, nullptr},  // 1786 [21]
    {BUILTIN_FUNCTION, "int debugYUB(char *msg)", nullptr, nullptr, pi1574, nullptr, nullptr},  // 1787 [21]
    {BUILTIN_FUNCTION, "int stopYUB()", nullptr, nullptr, pi1574, nullptr, nullptr},  // 1788 [21]
    {BUILTIN_FUNCTION, "int stopModule()", nullptr, nullptr, pi1713, nullptr, nullptr},  // 1789 [21]
    {BUILTIN_FUNCTION, "int isBaseYUB()", nullptr, nullptr, pi1714, nullptr, nullptr},  // 1790 [21]
    {BUILTIN_FUNCTION, "int getNameYUB(char *s)", nullptr, nullptr, pi1715, nullptr, nullptr},  // 1791 [21]
    {BUILTIN_FUNCTION, "int getNamePreviousYUB(char *s)", nullptr, nullptr, pi1716, nullptr, nullptr},  // 1792 [21]
    {BUILTIN_FUNCTION, "int secondarySceneDeferring(int scn)", nullptr, nullptr, pi1717, nullptr, nullptr},  // 1793 [13]
    {BUILTIN_FUNCTION, "int sceneDeferring()", nullptr, nullptr, pi1718, nullptr, nullptr},  // 1794 [13]
    {BUILTIN_FUNCTION, "int fullSceneDeferring()", nullptr, nullptr, pi1719, nullptr, nullptr},  // 1795 [13]
    {BUILTIN_FUNCTION, "int sceneLoadActivateDeferring(int onoff)", nullptr, nullptr, pi1720, nullptr, nullptr},  // 1796 [13]
    {BUILTIN_FUNCTION, "int sceneLoadDeferringStart(int onoff)", nullptr, nullptr, pi1721, nullptr, nullptr},  // 1797 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetInt(int n,int value)", nullptr, nullptr, pi1722, nullptr, nullptr},  // 1798 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetFloat(int n,float value)", nullptr, nullptr, pi1723, nullptr, nullptr},  // 1799 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetVector(int n,vector value)", nullptr, nullptr, pi1724, nullptr, nullptr},  // 1800 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetMatrix(int n,matrix value)", nullptr, nullptr, pi1725, nullptr, nullptr},  // 1801 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetInt(int n)", nullptr, nullptr, pi1726, nullptr, nullptr},  // 1802 [13]
    {BUILTIN_FUNCTION, "float secondarySceneGetFloat(int n)", nullptr, nullptr, nullptr, pf1727, nullptr},  // 1803 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetVector(int n,vector value)", nullptr, nullptr, pi1728, nullptr, nullptr},  // 1804 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetMatrix(int n,matrix value)", nullptr, nullptr, pi1729, nullptr, nullptr},  // 1805 [13]
    {BUILTIN_FUNCTION, "int secondarySceneOPEN(int scn)", nullptr, nullptr, pi1730, nullptr, nullptr},  // 1806 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLOOP(int scn)", nullptr, nullptr, pi1731, nullptr, nullptr},  // 1807 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLOOPNoCamera(int scn)", nullptr, nullptr, pi1732, nullptr, nullptr},  // 1808 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLOOPNoCameraNoAnim(int scn)", nullptr, nullptr, pi1733, nullptr, nullptr},  // 1809 [13]
    {BUILTIN_FUNCTION, "int secondarySceneCLOSE(int scn)", nullptr, nullptr, pi1734, nullptr, nullptr},  // 1810 [13]
    {BUILTIN_FUNCTION, "int secondarySceneActualTextures(int onoff)", nullptr, nullptr, pi1735, nullptr, nullptr},  // 1811 [13]
    {BUILTIN_FUNCTION, "int secondarySceneActual()", nullptr, nullptr, pi1736, nullptr, nullptr},  // 1812 [13]
    {BUILTIN_FUNCTION, "int secondarySceneClipping(int scn,float clip)", nullptr, nullptr, pi1737, nullptr, nullptr},  // 1813 [13]
    {BUILTIN_FUNCTION, "int secondaryGetSceneIndex()", nullptr, nullptr, pi1738, nullptr, nullptr},  // 1814 [13]
    {BUILTIN_FUNCTION, "int setupTextureLoadYUB(int prm)", nullptr, nullptr, pi1739, nullptr, nullptr},  // 1815 [21]
    {BUILTIN_FUNCTION, "int secondarySceneLoadingWithBasicTextures(int onoff)", nullptr, nullptr, pi1740, nullptr, nullptr},  // 1816 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoad(int scn,char * name)", nullptr, nullptr, pi1741, nullptr, nullptr},  // 1817 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadSharedTextures(int scn,char * name)", nullptr, nullptr, pi1742, nullptr, nullptr},  // 1818 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadSharedTexturesAndObjects(int scn,char * name)", nullptr, nullptr, pi1743, nullptr, nullptr},  // 1819 [13]
    {BUILTIN_FUNCTION, "int secondarySceneFromScript(int scn,int script)", nullptr, nullptr, pi1744, nullptr, nullptr},  // 1820 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadFromScript(int scn,char * fname,int script)", nullptr, nullptr, pi1745, nullptr, nullptr},  // 1821 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadSharedTexturesFromScript(int scn,char * fname,int script)", nullptr, nullptr, pi1746, nullptr, nullptr},  // 1822 [13]
    {BUILTIN_FUNCTION, "int secondarySceneClassFromScript(int scn,int script)", nullptr, nullptr, pi1747, nullptr, nullptr},  // 1823 [13]
    {BUILTIN_FUNCTION, "int secondarySceneFromString(int scn,char * script)", nullptr, nullptr, pi1748, nullptr, nullptr},  // 1824 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadFromString(int scn,char * fname,char * script)", nullptr, nullptr, pi1749, nullptr, nullptr},  // 1825 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadSharedTexturesFromString(int scn,char * fname,char * script)", nullptr, nullptr, pi1750, nullptr, nullptr},  // 1826 [13]
    {BUILTIN_FUNCTION, "int secondarySceneClassFromString(int scn,char * script)", nullptr, nullptr, pi1751, nullptr, nullptr},  // 1827 [13]
    {BUILTIN_FUNCTION, "int secondarySceneLoadAsClass(int scn,char *fname)", nullptr, nullptr, pi1752, nullptr, nullptr},  // 1828 [13]
    {BUILTIN_FUNCTION, "int secondarySceneClassFromScript(int scn,int script)", nullptr, nullptr, pi1747, nullptr, nullptr},  // 1829 [13]
    {BUILTIN_FUNCTION, "int secondarySceneUnloadClass(int scn)", nullptr, nullptr, pi1753, nullptr, nullptr},  // 1830 [13]
    {BUILTIN_FUNCTION, "int updateVirtualPad(int scn)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1831
    {BUILTIN_FUNCTION, "int forgetVirtualPad()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1832
    {BUILTIN_FUNCTION, "int drawVirtualPad(int onoff)", nullptr, nullptr, pi1754, nullptr, nullptr},  // 1833 [21]
    {BUILTIN_FUNCTION, "int activateVirtualPad(int space,int shift,int view,int pad)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1834
    {BUILTIN_FUNCTION, "int splitViewPad(int onoff)", nullptr, nullptr, pi1755, nullptr, nullptr},  // 1835 [21]
    {BUILTIN_FUNCTION, "int specialPad(int onoff)", nullptr, nullptr, pi1756, nullptr, nullptr},  // 1836 [21]
    {BUILTIN_FUNCTION, "int hasRealKeyboard()", nullptr, nullptr, pi5, nullptr, nullptr},  // 1837 [21]
    {BUILTIN_FUNCTION, "int secondarySceneDuplicate(int new,int scn)", nullptr, nullptr, pi1757, nullptr, nullptr},  // 1838 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSwitchParent()", nullptr, nullptr, pi1758, nullptr, nullptr},  // 1839 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSwitchBack()", nullptr, nullptr, pi1759, nullptr, nullptr},  // 1840 [13]
    {BUILTIN_FUNCTION, "int secondarySceneToggleLights(int scn,int onoff)", nullptr, nullptr, pi1760, nullptr, nullptr},  // 1841 [13]
    {BUILTIN_FUNCTION, "int secondarySceneToggleFixedLights(int scn,int onoff)", nullptr, nullptr, pi1761, nullptr, nullptr},  // 1842 [13]
    {BUILTIN_FUNCTION, "int secondarySceneVirtualize(int scn,int onoff)", nullptr, nullptr, pi1762, nullptr, nullptr},  // 1843 [13]
    {BUILTIN_FUNCTION, "int secondarySceneForceDynamicLights(int scn,int onoff)", nullptr, nullptr, pi1763, nullptr, nullptr},  // 1844 [13]
    {BUILTIN_FUNCTION, "int secondarySceneAddedSleep(int scn)", nullptr, nullptr, pi1764, nullptr, nullptr},  // 1845 [13]
    {BUILTIN_FUNCTION, "int secondarySceneAddedPack(int scn)", nullptr, nullptr, pi1765, nullptr, nullptr},  // 1846 [13]
    {BUILTIN_FUNCTION, "int secondarySceneAddedAwake(int scn)", nullptr, nullptr, pi1766, nullptr, nullptr},  // 1847 [13]
    {BUILTIN_FUNCTION, "int secondarySceneWorldSleep(int scn)", nullptr, nullptr, pi1767, nullptr, nullptr},  // 1848 [13]
    {BUILTIN_FUNCTION, "int secondarySceneWorldPack(int scn)", nullptr, nullptr, pi1768, nullptr, nullptr},  // 1849 [13]
    {BUILTIN_FUNCTION, "int secondarySceneWorldAwake(int scn)", nullptr, nullptr, pi1769, nullptr, nullptr},  // 1850 [13]
    {BUILTIN_FUNCTION, "int WorldSleep(int n)", nullptr, nullptr, pi1770, nullptr, nullptr},  // 1851 [13]
    {BUILTIN_FUNCTION, "int WorldPack(int n)", nullptr, nullptr, pi1771, nullptr, nullptr},  // 1852 [13]
    {BUILTIN_FUNCTION, "int WorldAwake(int n)", nullptr, nullptr, pi1772, nullptr, nullptr},  // 1853 [13]
    {BUILTIN_FUNCTION, "int AddedSleep(int n)", nullptr, nullptr, pi1773, nullptr, nullptr},  // 1854 [13]
    {BUILTIN_FUNCTION, "int AddedPack(int n)", nullptr, nullptr, pi1774, nullptr, nullptr},  // 1855 [13]
    {BUILTIN_FUNCTION, "int AddedAwake(int n)", nullptr, nullptr, pi1775, nullptr, nullptr},  // 1856 [13]
    {BUILTIN_FUNCTION, "int waitWorks()", nullptr, nullptr, pi1776, nullptr, nullptr},  // 1857 [21]
    {BUILTIN_FUNCTION, "int isQuenmarlEditor()", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1858
    {BUILTIN_FUNCTION, "int sameShaderForLOD(int onoff)", nullptr, nullptr, pi1777, nullptr, nullptr},  // 1859 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDraw(int scn)", nullptr, nullptr, pi1778, nullptr, nullptr},  // 1860 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawLight(int scn,vector position,vector color,float att,int shadows)", nullptr, nullptr, pi1779, nullptr, nullptr},  // 1861 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawLightRange(int scn,vector position,vector color,float att,float range,int shadows)", nullptr, nullptr, pi1780, nullptr, nullptr},  // 1862 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawSpotLight(int scn,vector position,vector color,vector dir,float att,int shadows)", nullptr, nullptr, pi1781, nullptr, nullptr},  // 1863 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawSpotLightRange(int scn,vector position,vector color,vector dir,float att,float range,int shadows)", nullptr, nullptr, pi1782, nullptr, nullptr},  // 1864 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawSpotMap(int scn,vector position,vector color,vector dir,float att,int nt,int shadows)", nullptr, nullptr, pi1783, nullptr, nullptr},  // 1865 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawSpotMapRange(int scn,vector position,vector color,vector dir,float att,float range,int nt,int shadows)", nullptr, nullptr, pi1784, nullptr, nullptr},  // 1866 [13]
    {BUILTIN_FUNCTION, "int secondarySceneUnregisterAll()", nullptr, nullptr, pi1785, nullptr, nullptr},  // 1867 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDrawClones(int scn,int onoff)", nullptr, nullptr, pi1786, nullptr, nullptr},  // 1868 [13]
    {BUILTIN_FUNCTION, "int secondarySceneRegister(int scn)", nullptr, nullptr, pi1787, nullptr, nullptr},  // 1869 [13]
    {BUILTIN_FUNCTION, "int secondarySceneUnregister(int scn)", nullptr, nullptr, pi1788, nullptr, nullptr},  // 1870 [13]
    {BUILTIN_FUNCTION, "int secondarySceneRegisterAsMain(int scn)", nullptr, nullptr, pi1789, nullptr, nullptr},  // 1871 [13]
    {BUILTIN_FUNCTION, "int secondarySceneUnregisterAsMain(int scn)", nullptr, nullptr, pi1790, nullptr, nullptr},  // 1872 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDuplicateClones(int scn,int onoff)", nullptr, nullptr, pi1791, nullptr, nullptr},  // 1873 [13]
    {BUILTIN_FUNCTION, "int secondarySceneDelete(int scn)", nullptr, nullptr, pi1788, nullptr, nullptr},  // 1874 [13]
    {BUILTIN_FUNCTION, "int secondarySceneFree(int scn)", nullptr, nullptr, pi1792, nullptr, nullptr},  // 1875 [13]
    {BUILTIN_FUNCTION, "int secondaryScenePush(int scn)", nullptr, nullptr, pi1793, nullptr, nullptr},  // 1876 [13]
    {BUILTIN_FUNCTION, "int secondaryScenePop(int scn)", nullptr, nullptr, pi1794, nullptr, nullptr},  // 1877 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetTranslation(int scn,float x,float y,float z)", nullptr, nullptr, pi1795, nullptr, nullptr},  // 1878 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetRotation(int scn,float rx,float ry,float rz)", nullptr, nullptr, pi1796, nullptr, nullptr},  // 1879 [13]
    {BUILTIN_FUNCTION, "int secondarySceneSetMatrix(int scn,matrix m)", nullptr, nullptr, pi1797, nullptr, nullptr},  // 1880 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetBaseTranslation(int scn,vector pos)", nullptr, nullptr, pi1798, nullptr, nullptr},  // 1881 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetBaseRotation(int scn,vector rot)", nullptr, nullptr, pi1799, nullptr, nullptr},  // 1882 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetBaseMatrix(int scn,matrix m)", nullptr, nullptr, pi1800, nullptr, nullptr},  // 1883 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetActualBaseTranslation(vector coo)", nullptr, nullptr, pi1801, nullptr, nullptr},  // 1884 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetActualBaseRotation(vector rot)", nullptr, nullptr, pi1802, nullptr, nullptr},  // 1885 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetActualBaseMatrix(matrix m)", nullptr, nullptr, pi1803, nullptr, nullptr},  // 1886 [13]
    {BUILTIN_FUNCTION, "int secondarySceneExecute(int scn,char *sfn)", nullptr, nullptr, pi1804, nullptr, nullptr},  // 1887 [13]
    {BUILTIN_FUNCTION, "int secondarySceneCamera(int scn)", nullptr, nullptr, pi1805, nullptr, nullptr},  // 1888 [13]
    {BUILTIN_FUNCTION, "int nbStackSecondaryScene()", nullptr, nullptr, pi1806, nullptr, nullptr},  // 1889 [13]
    {BUILTIN_FUNCTION, "int stackSecondaryScene(int n)", nullptr, nullptr, pi1807, nullptr, nullptr},  // 1890 [13]
    {BUILTIN_FUNCTION, "int executeFunction(...)", nullptr, nullptr, pi1808, nullptr, nullptr},  // 1891 [21]
    {BUILTIN_FUNCTION, "int executeMainClassFunction(...)", nullptr, nullptr, pi1809, nullptr, nullptr},  // 1892 [21]
    {BUILTIN_FUNCTION, "int secondarySceneExecuteMethod(...)", nullptr, nullptr, pi1810, nullptr, nullptr},  // 1893 [13]
    {BUILTIN_FUNCTION, "float secondarySceneExecuteMethodFloat(...)", nullptr, nullptr, nullptr, pf1811, nullptr},  // 1894 [13]
    {BUILTIN_FUNCTION, "int secondarySceneGetMethod(int scn,char *sfn)", nullptr, nullptr, pi1812, nullptr, nullptr},  // 1895 [13]
    {BUILTIN_FUNCTION, "int secondarySceneExecuteMethodPtr(...)", nullptr, nullptr, pi1813, nullptr, nullptr},  // 1896 [13]
    {BUILTIN_FUNCTION, "float secondarySceneExecuteMethodFloatPtr(...)", nullptr, nullptr, nullptr, pf1814, nullptr},  // 1897 [13]
    {BUILTIN_FUNCTION, "int getXYZPivotBonesTree(int tree,int pivot,vector p)", nullptr, nullptr, pi1815, nullptr, nullptr},  // 1898 [13]
    {BUILTIN_FUNCTION, "int getEulersPivotBonesTree(int tree,int pivot,vector p)", nullptr, nullptr, pi1816, nullptr, nullptr},  // 1899 [13]
    {BUILTIN_FUNCTION, "int getLocalXYZPivotBonesTree(int tree,int pivot,vector p)", nullptr, nullptr, pi1817, nullptr, nullptr},  // 1900 [13]
    {BUILTIN_FUNCTION, "int getLocalEulersPivotBonesTree(int tree,int pivot,vector p)", nullptr, nullptr, pi1816, nullptr, nullptr},  // 1901 [13]
    {BUILTIN_FUNCTION, "int getLocalApplyXYZPivotBonesTree(int tree,int pivot,int key1,int key2,float t,vector p)", nullptr, nullptr, pi1818, nullptr, nullptr},  // 1902 [13]
    {BUILTIN_FUNCTION, "int getLocalApplyEulersPivotBonesTree(int tree,int pivot,int key1,int key2,float t,vector p)", nullptr, nullptr, pi1819, nullptr, nullptr},  // 1903 [13]
    {BUILTIN_FUNCTION, "int getXYZPivotBonesTreeClone(int clone,int pivot,vector p)", nullptr, nullptr, pi1820, nullptr, nullptr},  // 1904 [13]
    {BUILTIN_FUNCTION, "int getEulersPivotBonesTreeClone(int clone,int pivot,vector p)", nullptr, nullptr, pi1821, nullptr, nullptr},  // 1905 [13]
    {BUILTIN_FUNCTION, "int getOrientationPivotBonesTreeClone(int clone,int pivot,vector p)", nullptr, nullptr, pi1822, nullptr, nullptr},  // 1906 [13]
    {BUILTIN_FUNCTION, "int getOrientationEulersPivotBonesTreeClone(int clone,int pivot,vector p)", nullptr, nullptr, pi1823, nullptr, nullptr},  // 1907 [13]
    {BUILTIN_FUNCTION, "int getMatrixPivotBonesTreeClone(int clone,int pivot,matrix m)", nullptr, nullptr, pi1824, nullptr, nullptr},  // 1908 [13]
    {BUILTIN_FUNCTION, "int getLocalOrientationPivotBonesTree(int clone,int pivot,int key1,int key2,float t,vector p)", nullptr, nullptr, pi1825, nullptr, nullptr},  // 1909 [13]
    {BUILTIN_FUNCTION, "int getLocalMatrixPivotBonesTree(int clone,int pivot,int key1,int key2,float t,matrix m)", nullptr, nullptr, pi1826, nullptr, nullptr},  // 1910 [13]
    {BUILTIN_FUNCTION, "int getPositionPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)", nullptr, nullptr, pi1827, nullptr, nullptr},  // 1911 [13]
    {BUILTIN_FUNCTION, "int getRotationEulersPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)", nullptr, nullptr, pi1828, nullptr, nullptr},  // 1912 [13]
    {BUILTIN_FUNCTION, "float getDistanceToGroundBonesTree(int tree,int key1,int key2,float t)", nullptr, nullptr, nullptr, pf1829, nullptr},  // 1913 [13]
    {BUILTIN_FUNCTION, "float getHorizontalRadiusBonesTree(int tree,int key1,int key2,float t)", nullptr, nullptr, nullptr, pf1830, nullptr},  // 1914 [13]
    {BUILTIN_FUNCTION, "int getLocalXYZPivotBonesTreeClone(int clone,int pivot,vector p)", nullptr, nullptr, pi1831, nullptr, nullptr},  // 1915 [13]
    {BUILTIN_FUNCTION, "int getLocalOrientationPivotBonesTreeClone(int clone,int pivot,vector p)", nullptr, nullptr, pi1832, nullptr, nullptr},  // 1916 [13]
    {BUILTIN_FUNCTION, "int getLocalMatrixPivotBonesTreeClone(int clone,int pivot,matrix m)", nullptr, nullptr, pi1833, nullptr, nullptr},  // 1917 [13]
    {BUILTIN_FUNCTION, "int setCloneBonesPose(int clone)", nullptr, nullptr, pi1834, nullptr, nullptr},  // 1918 [13]
    {BUILTIN_FUNCTION, "int setCloneBonesNodeEulers(int clone,int node,vector eul,vector p,vector r)", nullptr, nullptr, pi1835, nullptr, nullptr},  // 1919 [13]
    {BUILTIN_FUNCTION, "int getCloneTransformationPivotBone(int clone,int pivot,vector p,vector r)", nullptr, nullptr, pi1836, nullptr, nullptr},  // 1920 [13]
    {BUILTIN_FUNCTION, "int getCloneTransformationPivotBoneN(int clone,int pivot,vector p,vector r)", nullptr, nullptr, pi1837, nullptr, nullptr},  // 1921 [13]
    {BUILTIN_FUNCTION, "int getCloneRotationPivotBone(int clone,int pivot,vector r)", nullptr, nullptr, pi1838, nullptr, nullptr},  // 1922 [13]
    {BUILTIN_FUNCTION, "int getClonePositionPivotBone(int clone,int pivot,vector p)", nullptr, nullptr, pi1839, nullptr, nullptr},  // 1923 [13]
    {BUILTIN_FUNCTION, "int getCloneRotationPivotBoneN(int clone,int pivot,vector r)", nullptr, nullptr, pi1840, nullptr, nullptr},  // 1924 [13]
    {BUILTIN_FUNCTION, "int getClonePositionPivotBoneN(int clone,int pivot,vector p)", nullptr, nullptr, pi1841, nullptr, nullptr},  // 1925 [13]
    {BUILTIN_FUNCTION, "int getCloneNbVerticesBone(int clone)", nullptr, nullptr, pi1842, nullptr, nullptr},  // 1926 [13]
    {BUILTIN_FUNCTION, "int getClonePositionVertexBoneBase(int clone,int nv,vector p)", nullptr, nullptr, pi1843, nullptr, nullptr},  // 1927 [13]
    {BUILTIN_FUNCTION, "int getClonePositionVertexBone(int clone,int nv,vector p)", nullptr, nullptr, pi1844, nullptr, nullptr},  // 1928 [13]
    {BUILTIN_FUNCTION, "int debug(char *_s)", nullptr, nullptr, returnZeroStub, nullptr, nullptr},  // 1929
    {BUILTIN_FUNCTION, "int LOG(char *_s)", nullptr, nullptr, pi1845, nullptr, nullptr},  // 1930 [21]
    {BUILTIN_FUNCTION, "int LOGi(int n)", nullptr, nullptr, pi1846, nullptr, nullptr},  // 1931 [21]
    {BUILTIN_FUNCTION, "int LOGf(float n)", nullptr, nullptr, pi1847, nullptr, nullptr},  // 1932 [21]
    {BUILTIN_FUNCTION, "int textureBetween(int wo,float x,float y,float z,float dx,float dy,float dz)", nullptr, nullptr, pi1848, nullptr, nullptr},  // 1933 [15]
    {BUILTIN_FUNCTION, "int isColliding(int wo,float x,float y,float z,float dx,float dy,float dz)", nullptr, nullptr, pi1848, nullptr, nullptr},  // 1934 [15]
    {BUILTIN_FUNCTION, "int intersection(vector p,vector d,vector i)", nullptr, nullptr, pi1849, nullptr, nullptr},  // 1935 [21]
    {BUILTIN_FUNCTION, "int intersectionAdditionnals(vector p,vector d,vector i)", nullptr, nullptr, pi1850, nullptr, nullptr},  // 1936 [21]
    {BUILTIN_FUNCTION, "int intersectionWO(int wo,vector p,vector d,vector i)", nullptr, nullptr, pi1851, nullptr, nullptr},  // 1937 [21]
    {BUILTIN_FUNCTION, "int intersectionWOADD(int woadd,vector p,vector d,vector i)", nullptr, nullptr, pi1852, nullptr, nullptr},  // 1938 [21]
    {BUILTIN_FUNCTION, "int getI(int n,vector v)", nullptr, nullptr, pi1853, nullptr, nullptr},  // 1939 [13]
    {BUILTIN_FUNCTION, "int getNormalI(int n,vector v)", nullptr, nullptr, pi1854, nullptr, nullptr},  // 1940 [13]
    {BUILTIN_FUNCTION, "float getIX(int n)", nullptr, nullptr, nullptr, pf1855, nullptr},  // 1941 [13]
    {BUILTIN_FUNCTION, "float getIY(int n)", nullptr, nullptr, nullptr, pf1856, nullptr},  // 1942 [13]
    {BUILTIN_FUNCTION, "float getIZ(int n)", nullptr, nullptr, nullptr, pf1857, nullptr},  // 1943 [13]
    {BUILTIN_FUNCTION, "int getIAdded(int n,vector v)", nullptr, nullptr, pi1858, nullptr, nullptr},  // 1944 [13]
    {BUILTIN_FUNCTION, "int getNormalIAdded(int n,vector v)", nullptr, nullptr, pi1859, nullptr, nullptr},  // 1945 [13]
    {BUILTIN_FUNCTION, "float getIXAdded(int n)", nullptr, nullptr, nullptr, pf1860, nullptr},  // 1946 [13]
    {BUILTIN_FUNCTION, "float getIYAdded(int n)", nullptr, nullptr, nullptr, pf1861, nullptr},  // 1947 [13]
    {BUILTIN_FUNCTION, "float getIZAdded(int n)", nullptr, nullptr, nullptr, pf1862, nullptr},  // 1948 [13]
    {BUILTIN_FUNCTION, "int getMappingInfos(int wo)", nullptr, nullptr, pi1863, nullptr, nullptr},  // 1949 [13]
    {BUILTIN_FUNCTION, "int getMappingInfosAdded(int add)", nullptr, nullptr, pi1864, nullptr, nullptr},  // 1950 [13]
    {BUILTIN_FUNCTION, "int getValueMIR()", nullptr, nullptr, pi1865, nullptr, nullptr},  // 1951 [13]
    {BUILTIN_FUNCTION, "int getValueMIG()", nullptr, nullptr, pi1866, nullptr, nullptr},  // 1952 [13]
    {BUILTIN_FUNCTION, "int getValueMIB()", nullptr, nullptr, pi1867, nullptr, nullptr},  // 1953 [13]
    {BUILTIN_FUNCTION, "int getValueMIA()", nullptr, nullptr, pi1868, nullptr, nullptr},  // 1954 [13]
    {BUILTIN_FUNCTION, "int getValueMIColor(vector rgb)", nullptr, nullptr, pi1869, nullptr, nullptr},  // 1955 [13]
    {BUILTIN_FUNCTION, "float getValueMIAlpha()", nullptr, nullptr, nullptr, pf1870, nullptr},  // 1956 [13]
    {BUILTIN_FUNCTION, "int getValueMICoord(vector map)", nullptr, nullptr, pi1871, nullptr, nullptr},  // 1957 [13]
    {BUILTIN_FUNCTION, "float getX(int n)", nullptr, nullptr, nullptr, pf1872, nullptr},  // 1958 [13]
    {BUILTIN_FUNCTION, "float getY(int n)", nullptr, nullptr, nullptr, pf1873, nullptr},  // 1959 [13]
    {BUILTIN_FUNCTION, "float getZ(int n)", nullptr, nullptr, nullptr, pf1874, nullptr},  // 1960 [13]
    {BUILTIN_FUNCTION, "float getRX(int n)", nullptr, nullptr, nullptr, pf1875, nullptr},  // 1961 [13]
    {BUILTIN_FUNCTION, "float getRY(int n)", nullptr, nullptr, nullptr, pf1876, nullptr},  // 1962 [13]
    {BUILTIN_FUNCTION, "float getRZ(int n)", nullptr, nullptr, nullptr, pf1877, nullptr},  // 1963 [13]
    {BUILTIN_FUNCTION, "float getAddX(int n)", nullptr, nullptr, nullptr, pf1878, nullptr},  // 1964 [13]
    {BUILTIN_FUNCTION, "float getAddY(int n)", nullptr, nullptr, nullptr, pf1879, nullptr},  // 1965 [13]
    {BUILTIN_FUNCTION, "float getAddZ(int n)", nullptr, nullptr, nullptr, pf1880, nullptr},  // 1966 [13]
    {BUILTIN_FUNCTION, "float getAddRX(int n)", nullptr, nullptr, nullptr, pf1881, nullptr},  // 1967 [13]
    {BUILTIN_FUNCTION, "float getAddRY(int n)", nullptr, nullptr, nullptr, pf1882, nullptr},  // 1968 [13]
    {BUILTIN_FUNCTION, "float getAddRZ(int n)", nullptr, nullptr, nullptr, pf1883, nullptr},  // 1969 [13]
    {BUILTIN_FUNCTION, "float getWorldMaxY(int n)", nullptr, nullptr, nullptr, pf1690, nullptr},  // 1970 [13]
    {BUILTIN_FUNCTION, "float getAddedMaxY(int n)", nullptr, nullptr, nullptr, pf1691, nullptr},  // 1971 [13]
    {BUILTIN_FUNCTION, "float getWorldMaxY(int n,int key1,int key2,float t)", nullptr, nullptr, nullptr, pf1884, nullptr},  // 1972 [13]
    {BUILTIN_FUNCTION, "float getAddedMaxY(int n,int key1,int key2,float t)", nullptr, nullptr, nullptr, pf1885, nullptr},  // 1973 [13]
    {BUILTIN_FUNCTION, "int getWorldMatrixXYZ(int wo,vector coo)", nullptr, nullptr, pi1886, nullptr, nullptr},  // 1974 [13]
    {BUILTIN_FUNCTION, "int getWorldMatrixRXYZ(int wo,vector rot)", nullptr, nullptr, pi1887, nullptr, nullptr},  // 1975 [13]
    {BUILTIN_FUNCTION, "int getAddedMatrixXYZ(int wo,vector coo)", nullptr, nullptr, pi1888, nullptr, nullptr},  // 1976 [13]
    {BUILTIN_FUNCTION, "int getAddedMatrixRXYZ(int wo,vector rot)", nullptr, nullptr, pi1889, nullptr, nullptr},  // 1977 [13]
    {BUILTIN_FUNCTION, "int setWorldMatrix(int wo,matrix m)", nullptr, nullptr, pi1890, nullptr, nullptr},  // 1978 [13]
    {BUILTIN_FUNCTION, "int setAddedMatrix(int wo,matrix m)", nullptr, nullptr, pi1891, nullptr, nullptr},  // 1979 [13]
    {BUILTIN_FUNCTION, "int getWorldMatrix(int wo,matrix m)", nullptr, nullptr, pi1892, nullptr, nullptr},  // 1980 [13]
    {BUILTIN_FUNCTION, "int getAddedMatrix(int wo,matrix m)", nullptr, nullptr, pi1893, nullptr, nullptr},  // 1981 [13]
    {BUILTIN_FUNCTION, "int getWorldXYZ(int n,vector v)", nullptr, nullptr, pi1894, nullptr, nullptr},  // 1982 [13]
    {BUILTIN_FUNCTION, "int getWorldRXYZ(int n,vector v)", nullptr, nullptr, pi1895, nullptr, nullptr},  // 1983 [13]
    {BUILTIN_FUNCTION, "int getAddedXYZ(int n,vector v)", nullptr, nullptr, pi1896, nullptr, nullptr},  // 1984 [13]
    {BUILTIN_FUNCTION, "int getAddedRXYZ(int n,vector v)", nullptr, nullptr, pi988, nullptr, nullptr},  // 1985 [13]
    {BUILTIN_FUNCTION, "int setWorldVectorXYZ(int n,vector v)", nullptr, nullptr, pi1897, nullptr, nullptr},  // 1986 [13]
    {BUILTIN_FUNCTION, "int setWorldVectorRXYZ(int n,vector v)", nullptr, nullptr, pi1898, nullptr, nullptr},  // 1987 [13]
    {BUILTIN_FUNCTION, "int setAddedVectorXYZ(int n,vector v)", nullptr, nullptr, pi1899, nullptr, nullptr},  // 1988 [13]
    {BUILTIN_FUNCTION, "int setAddedVectorRXYZ(int n,vector v)", nullptr, nullptr, pi1900, nullptr, nullptr},  // 1989 [13]
    {BUILTIN_FUNCTION, "int isAddedMorph(int add)", nullptr, nullptr, pi1901, nullptr, nullptr},  // 1990 [13]
    {BUILTIN_FUNCTION, "int isAddedImpostor(int add)", nullptr, nullptr, pi1902, nullptr, nullptr},  // 1991 [15]
    {BUILTIN_FUNCTION, "int hasAddedLOD(int add)", nullptr, nullptr, pi1903, nullptr, nullptr},  // 1992 [13]
    {BUILTIN_FUNCTION, "int isAddedEnvMapping(int wo)", nullptr, nullptr, pi918, nullptr, nullptr},  // 1993 [13]
    {BUILTIN_FUNCTION, "int getObjectWnv(int n)", nullptr, nullptr, pi1904, nullptr, nullptr},  // 1994 [13]
    {BUILTIN_FUNCTION, "int getObjectWnf(int n)", nullptr, nullptr, pi1905, nullptr, nullptr},  // 1995 [13]
    {BUILTIN_FUNCTION, "int getObjectAnv(int n)", nullptr, nullptr, pi1906, nullptr, nullptr},  // 1996 [13]
    {BUILTIN_FUNCTION, "int getObjectAnf(int n)", nullptr, nullptr, pi1907, nullptr, nullptr},  // 1997 [13]
    {BUILTIN_FUNCTION, "int worldCalculate(int n)", nullptr, nullptr, pi1908, nullptr, nullptr},  // 1998 [13]
    {BUILTIN_FUNCTION, "int addedCalculate(int n)", nullptr, nullptr, pi1909, nullptr, nullptr},  // 1999 [13]
    {BUILTIN_FUNCTION, "int worldCalculateTreeMorphMatrix(int wo,vector p,vector r,int key1,int key2,float t)", nullptr, nullptr, pi1910, nullptr, nullptr},  // 2000 [13]
    {BUILTIN_FUNCTION, "int addedCalculateTreeMorphMatrix(int wo,vector p,vector r,int key1,int key2,float t)", nullptr, nullptr, pi1911, nullptr, nullptr},  // 2001 [13]
    {BUILTIN_FUNCTION, "int worldCalculateTreeMorph(int wo,int key1,int key2,float t)", nullptr, nullptr, pi1912, nullptr, nullptr},  // 2002 [13]
    {BUILTIN_FUNCTION, "int addedCalculateTreeMorph(int wo,int key1,int key2,float t)", nullptr, nullptr, pi1913, nullptr, nullptr},  // 2003 [13]
    {BUILTIN_FUNCTION, "int addedMatrix(int n,matrix m)", nullptr, nullptr, pi1914, nullptr, nullptr},  // 2004 [13]
    {BUILTIN_FUNCTION, "int addedOrientationMatrix(int n,matrix m)", nullptr, nullptr, pi1915, nullptr, nullptr},  // 2005 [13]
    {BUILTIN_FUNCTION, "int addedImpostor(int n)", nullptr, nullptr, pi1916, nullptr, nullptr},  // 2006 [15]
    {BUILTIN_FUNCTION, "int getLongerDirection(int wo,int nv,vector result)", nullptr, nullptr, pi1917, nullptr, nullptr},  // 2007 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionAdd(int wo,int nv,vector result)", nullptr, nullptr, pi1918, nullptr, nullptr},  // 2008 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionCalc(int wo,int nv,vector result)", nullptr, nullptr, pi1919, nullptr, nullptr},  // 2009 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionAddCalc(int wo,int nv,vector result)", nullptr, nullptr, pi1920, nullptr, nullptr},  // 2010 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionFrom(int wo,int nv,vector dir,vector result)", nullptr, nullptr, pi1921, nullptr, nullptr},  // 2011 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionFromAdd(int wo,int nv,vector dir,vector result)", nullptr, nullptr, pi1922, nullptr, nullptr},  // 2012 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionFromCalc(int wo,int nv,vector dir,vector result)", nullptr, nullptr, pi1923, nullptr, nullptr},  // 2013 [21]
    {BUILTIN_FUNCTION, "int getLongerDirectionFromAddCalc(int wo,int nv,vector dir,vector result)", nullptr, nullptr, pi1924, nullptr, nullptr},  // 2014 [21]
    {BUILTIN_FUNCTION, "int getCloserVertex(int wo,vector p)", nullptr, nullptr, pi1925, nullptr, nullptr},  // 2015 [13]
    {BUILTIN_FUNCTION, "int getCloserVertexCalc(int wo,vector p)", nullptr, nullptr, pi1926, nullptr, nullptr},  // 2016 [13]
    {BUILTIN_FUNCTION, "int getCloserVertexAdded(int wo,vector p)", nullptr, nullptr, pi1927, nullptr, nullptr},  // 2017 [13]
    {BUILTIN_FUNCTION, "int getCloserVertexAddedCalc(int wo,vector p)", nullptr, nullptr, pi1928, nullptr, nullptr},  // 2018 [13]
    {BUILTIN_FUNCTION, "int setWorldPrecalc(int wo)", nullptr, nullptr, pi1929, nullptr, nullptr},  // 2019 [13]
    {BUILTIN_FUNCTION, "int setWorldPrecalcCalc(int wo)", nullptr, nullptr, pi1930, nullptr, nullptr},  // 2020 [13]
    {BUILTIN_FUNCTION, "int setAddedPrecalc(int wo)", nullptr, nullptr, pi1931, nullptr, nullptr},  // 2021 [13]
    {BUILTIN_FUNCTION, "int setAddedPrecalcCalc(int wo)", nullptr, nullptr, pi1932, nullptr, nullptr},  // 2022 [13]
    {BUILTIN_FUNCTION, "int intersectedNavMeshFace()", nullptr, nullptr, pi1933, nullptr, nullptr},  // 2023 [15]
    {BUILTIN_FUNCTION, "int getWorldNavMeshFace(int wo,vector pos)", nullptr, nullptr, pi1934, nullptr, nullptr},  // 2024 [15]
    {BUILTIN_FUNCTION, "int getAddedNavMeshFace(int wo,vector pos)", nullptr, nullptr, pi1935, nullptr, nullptr},  // 2025 [15]
    {BUILTIN_FUNCTION, "int getWorldNavMeshFace3D(int wo,vector pos,float h)", nullptr, nullptr, pi1936, nullptr, nullptr},  // 2026 [15]
    {BUILTIN_FUNCTION, "int getAddedNavMeshFace3D(int wo,vector pos,float h)", nullptr, nullptr, pi1937, nullptr, nullptr},  // 2027 [15]
    {BUILTIN_FUNCTION, "int getWorldNavMeshFace3DVector(int wo,vector pos,vector N)", nullptr, nullptr, pi1938, nullptr, nullptr},  // 2028 [15]
    {BUILTIN_FUNCTION, "int getAddedNavMeshFace3DVector(int wo,vector pos,vector N)", nullptr, nullptr, pi1939, nullptr, nullptr},  // 2029 [15]
    {BUILTIN_FUNCTION, "int getWorldNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", nullptr, nullptr, pi1940, nullptr, nullptr},  // 2030 [15]
    {BUILTIN_FUNCTION, "int getAddedNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", nullptr, nullptr, pi1941, nullptr, nullptr},  // 2031 [15]
    {BUILTIN_FUNCTION, "int getWorldRecNavMeshNextFromVector(int wo,int start,int end,vector pos,vector dest,int max,vector res)", nullptr, nullptr, pi1942, nullptr, nullptr},  // 2032 [15]
    {BUILTIN_FUNCTION, "int getAddedRecNavMeshNextFromVector(int wo,int start,int end,vector pos,vector dest,int max,vector res)", nullptr, nullptr, pi1943, nullptr, nullptr},  // 2033 [15]
    {BUILTIN_FUNCTION, "int getWorldRecNavMeshNextFromVectorAvoid(int wo,int start,int end,vector pos,vector dest,int max,char * evict,vector res)", nullptr, nullptr, pi1944, nullptr, nullptr},  // 2034 [15]
    {BUILTIN_FUNCTION, "int getAddedRecNavMeshNextFromVectorAvoid(int wo,int start,int end,vector pos,vector dest,int max,char * evict,vector res)", nullptr, nullptr, pi1945, nullptr, nullptr},  // 2035 [15]
    {BUILTIN_FUNCTION, "float getObjectCalcWnX(int n,int nv)", nullptr, nullptr, nullptr, pf1946, nullptr},  // 2036 [13]
    {BUILTIN_FUNCTION, "float getObjectCalcWnY(int n,int nv)", nullptr, nullptr, nullptr, pf1947, nullptr},  // 2037 [13]
    {BUILTIN_FUNCTION, "float getObjectCalcWnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1948, nullptr},  // 2038 [13]
    {BUILTIN_FUNCTION, "float getObjectCalcWAddnX(int n,int nv)", nullptr, nullptr, nullptr, pf1949, nullptr},  // 2039 [13]
    {BUILTIN_FUNCTION, "float getObjectCalcWAddnY(int n,int nv)", nullptr, nullptr, nullptr, pf1950, nullptr},  // 2040 [13]
    {BUILTIN_FUNCTION, "float getObjectCalcWAddnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1951, nullptr},  // 2041 [13]
    {BUILTIN_FUNCTION, "float getObjectWnX(int n,int nv)", nullptr, nullptr, nullptr, pf1952, nullptr},  // 2042 [13]
    {BUILTIN_FUNCTION, "float getObjectWnY(int n,int nv)", nullptr, nullptr, nullptr, pf1953, nullptr},  // 2043 [13]
    {BUILTIN_FUNCTION, "float getObjectWnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1954, nullptr},  // 2044 [13]
    {BUILTIN_FUNCTION, "float getObjectWAddnX(int n,int nv)", nullptr, nullptr, nullptr, pf1955, nullptr},  // 2045 [13]
    {BUILTIN_FUNCTION, "float getObjectWAddnY(int n,int nv)", nullptr, nullptr, nullptr, pf1956, nullptr},  // 2046 [13]
    {BUILTIN_FUNCTION, "float getObjectWAddnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1957, nullptr},  // 2047 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalWnX(int n,int nv)", nullptr, nullptr, nullptr, pf1958, nullptr},  // 2048 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalWnY(int n,int nv)", nullptr, nullptr, nullptr, pf1959, nullptr},  // 2049 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalWnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1960, nullptr},  // 2050 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalWAddnX(int n,int nv)", nullptr, nullptr, nullptr, pf1961, nullptr},  // 2051 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalWAddnY(int n,int nv)", nullptr, nullptr, nullptr, pf1962, nullptr},  // 2052 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalWAddnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1963, nullptr},  // 2053 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalCalcWnX(int n,int nv)", nullptr, nullptr, nullptr, pf1964, nullptr},  // 2054 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalCalcWnY(int n,int nv)", nullptr, nullptr, nullptr, pf1965, nullptr},  // 2055 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalCalcWnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1966, nullptr},  // 2056 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalCalcWAddnX(int n,int nv)", nullptr, nullptr, nullptr, pf1967, nullptr},  // 2057 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalCalcWAddnY(int n,int nv)", nullptr, nullptr, nullptr, pf1968, nullptr},  // 2058 [13]
    {BUILTIN_FUNCTION, "float getObjectNormalCalcWAddnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1969, nullptr},  // 2059 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalWnX(int n,int nv)", nullptr, nullptr, nullptr, pf1970, nullptr},  // 2060 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalWnY(int n,int nv)", nullptr, nullptr, nullptr, pf1971, nullptr},  // 2061 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalWnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1972, nullptr},  // 2062 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalWAddnX(int n,int nv)", nullptr, nullptr, nullptr, pf1973, nullptr},  // 2063 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalWAddnY(int n,int nv)", nullptr, nullptr, nullptr, pf1974, nullptr},  // 2064 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalWAddnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1975, nullptr},  // 2065 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalCalcWnX(int n,int nv)", nullptr, nullptr, nullptr, pf1976, nullptr},  // 2066 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalCalcWnY(int n,int nv)", nullptr, nullptr, nullptr, pf1977, nullptr},  // 2067 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalCalcWnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1978, nullptr},  // 2068 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalCalcWAddnX(int n,int nv)", nullptr, nullptr, nullptr, pf1979, nullptr},  // 2069 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalCalcWAddnY(int n,int nv)", nullptr, nullptr, nullptr, pf1980, nullptr},  // 2070 [13]
    {BUILTIN_FUNCTION, "float getObjectFaceNormalCalcWAddnZ(int n,int nv)", nullptr, nullptr, nullptr, pf1981, nullptr},  // 2071 [13]
    {BUILTIN_FUNCTION, "int getAnimWorldVertexCoo(int wo,int nv,int k1,int k2,float t,vector res)", nullptr, nullptr, pi1982, nullptr, nullptr},  // 2072 [13]
    {BUILTIN_FUNCTION, "int getAnimWorldVertexRandomHomogeneCoo(int wo,int k1,int k2,float t,vector res)", nullptr, nullptr, pi1983, nullptr, nullptr},  // 2073 [13]
    {BUILTIN_FUNCTION, "int setWOTreeRandom(int wo,int node,int ang)", nullptr, nullptr, pi1984, nullptr, nullptr},  // 2074 [13]
    {BUILTIN_FUNCTION, "int setWOTreeReset(int wo,int node)", nullptr, nullptr, pi1985, nullptr, nullptr},  // 2075 [13]
    {BUILTIN_FUNCTION, "int setWOTreeResetEulersOnly(int wo,int node)", nullptr, nullptr, pi1986, nullptr, nullptr},  // 2076 [13]
    {BUILTIN_FUNCTION, "int setWOTreeGetNodePosition(int wo,int node,vector pos)", nullptr, nullptr, pi1987, nullptr, nullptr},  // 2077 [13]
    {BUILTIN_FUNCTION, "int setWOTreeInverseCinematic(int wo,int node,float depx,float depy,float depz)", nullptr, nullptr, pi1988, nullptr, nullptr},  // 2078 [13]
    {BUILTIN_FUNCTION, "int setWOTreeConvertToEulers(int wo)", nullptr, nullptr, pi1989, nullptr, nullptr},  // 2079 [13]
    {BUILTIN_FUNCTION, "int setWOTreeNodeEulers(int wo,int node,float ex,float ey,float ez)", nullptr, nullptr, pi1990, nullptr, nullptr},  // 2080 [13]
    {BUILTIN_FUNCTION, "int setWOTreeNodeEulersV(int wo,int node,vector eulers)", nullptr, nullptr, pi1991, nullptr, nullptr},  // 2081 [13]
    {BUILTIN_FUNCTION, "int getWOTreeNodeEulersV(int wo,int node,vector eulers)", nullptr, nullptr, pi1992, nullptr, nullptr},  // 2082 [13]
    {BUILTIN_FUNCTION, "int setWOTreeStoreKey(int wo,int pose)", nullptr, nullptr, pi1993, nullptr, nullptr},  // 2083 [13]
    {BUILTIN_FUNCTION, "int setWOTreeReadKey(int wo,int pose)", nullptr, nullptr, pi1994, nullptr, nullptr},  // 2084 [13]
    {BUILTIN_FUNCTION, "int setWOTreeInterpolate(int wo,int k1,int k2,float t)", nullptr, nullptr, pi1995, nullptr, nullptr},  // 2085 [13]
    {BUILTIN_FUNCTION, "int setWOTreeTwoInterpolate(int wo,int k1,int k2,float t1,int sk1,int sk2,float t2,float t)", nullptr, nullptr, pi1996, nullptr, nullptr},  // 2086 [13]
    {BUILTIN_FUNCTION, "int getWOTreeNBNode(int wo)", nullptr, nullptr, pi1997, nullptr, nullptr},  // 2087 [13]
    {BUILTIN_FUNCTION, "int getWOTreeNodePivot(int wo,int node,vector p)", nullptr, nullptr, pi1998, nullptr, nullptr},  // 2088 [13]
    {BUILTIN_FUNCTION, "int getWOTreeNodeNBNext(int wo,int node)", nullptr, nullptr, pi1999, nullptr, nullptr},  // 2089 [13]
    {BUILTIN_FUNCTION, "int getWOTreeNodeIDNext(int wo,int node,int next)", nullptr, nullptr, pi2000, nullptr, nullptr},  // 2090 [13]
    {BUILTIN_FUNCTION, "int getWOTreeIndexBoneByName(int wo,char *name)", nullptr, nullptr, pi2001, nullptr, nullptr},  // 2091 [13]
    {BUILTIN_FUNCTION, "int getCloneIndexBoneByName(int clone,char *name)", nullptr, nullptr, pi2002, nullptr, nullptr},  // 2092 [13]
    {BUILTIN_FUNCTION, "int getWorldnv(int n)", nullptr, nullptr, pi1904, nullptr, nullptr},  // 2093 [13]
    {BUILTIN_FUNCTION, "int getWorldnf(int n)", nullptr, nullptr, pi1905, nullptr, nullptr},  // 2094 [13]
    {BUILTIN_FUNCTION, "int getAddednv(int n)", nullptr, nullptr, pi1906, nullptr, nullptr},  // 2095 [13]
    {BUILTIN_FUNCTION, "int getAddednf(int n)", nullptr, nullptr, pi1907, nullptr, nullptr},  // 2096 [13]
    {BUILTIN_FUNCTION, "int getWorldVertexCalc(int n,int nv,vector v)", nullptr, nullptr, pi2003, nullptr, nullptr},  // 2097 [13]
    {BUILTIN_FUNCTION, "int getAddedVertexCalc(int n,int nv,vector v)", nullptr, nullptr, pi2004, nullptr, nullptr},  // 2098 [13]
    {BUILTIN_FUNCTION, "int getWorldVertex(int n,int nv,vector v)", nullptr, nullptr, pi2005, nullptr, nullptr},  // 2099 [13]
    {BUILTIN_FUNCTION, "int getAddedVertex(int n,int nv,vector v)", nullptr, nullptr, pi2006, nullptr, nullptr},  // 2100 [13]
    {BUILTIN_FUNCTION, "int getWorldMorphVertex(int n,int key,int nv,vector v)", nullptr, nullptr, pi2007, nullptr, nullptr},  // 2101 [13]
    {BUILTIN_FUNCTION, "int getAddedMorphVertex(int n,int key,int nv,vector v)", nullptr, nullptr, pi2008, nullptr, nullptr},  // 2102 [13]
    {BUILTIN_FUNCTION, "int getWorldMorphNormal(int n,int key,int nv,vector v)", nullptr, nullptr, pi2009, nullptr, nullptr},  // 2103 [13]
    {BUILTIN_FUNCTION, "int getAddedMorphNormal(int n,int key,int nv,vector v)", nullptr, nullptr, pi2010, nullptr, nullptr},  // 2104 [13]
    {BUILTIN_FUNCTION, "int getWorldNormal(int n,int nv,vector v)", nullptr, nullptr, pi2011, nullptr, nullptr},  // 2105 [13]
    {BUILTIN_FUNCTION, "int getAddedNormal(int n,int nv,vector v)", nullptr, nullptr, pi2012, nullptr, nullptr},  // 2106 [13]
    {BUILTIN_FUNCTION, "int getWorldNormalCalc(int n,int nv,vector v)", nullptr, nullptr, pi2013, nullptr, nullptr},  // 2107 [13]
    {BUILTIN_FUNCTION, "int getAddedNormalCalc(int n,int nv,vector v)", nullptr, nullptr, pi2014, nullptr, nullptr},  // 2108 [13]
    {BUILTIN_FUNCTION, "int getWorldFaceNormal(int n,int nv,vector v)", nullptr, nullptr, pi2015, nullptr, nullptr},  // 2109 [13]
    {BUILTIN_FUNCTION, "int getAddedFaceNormal(int n,int nv,vector v)", nullptr, nullptr, pi2016, nullptr, nullptr},  // 2110 [13]
    {BUILTIN_FUNCTION, "int getWorldFaceNormalCalc(int n,int nv,vector v)", nullptr, nullptr, pi2017, nullptr, nullptr},  // 2111 [13]
    {BUILTIN_FUNCTION, "int getAddedFaceNormalCalc(int n,int nv,vector v)", nullptr, nullptr, pi2018, nullptr, nullptr},  // 2112 [13]
    {BUILTIN_FUNCTION, "int getObjectCalcWn(int n,int nv,vector v)", nullptr, nullptr, pi2003, nullptr, nullptr},  // 2113 [13]
    {BUILTIN_FUNCTION, "int getObjectCalcWAddn(int n,int nv,vector v)", nullptr, nullptr, pi2004, nullptr, nullptr},  // 2114 [13]
    {BUILTIN_FUNCTION, "int getObjectWn(int n,int nv,vector v)", nullptr, nullptr, pi2005, nullptr, nullptr},  // 2115 [13]
    {BUILTIN_FUNCTION, "int getObjectWAddn(int n,int nv,vector v)", nullptr, nullptr, pi2006, nullptr, nullptr},  // 2116 [13]
    {BUILTIN_FUNCTION, "int getObjectNormalWn(int n,int nv,vector v)", nullptr, nullptr, pi2011, nullptr, nullptr},  // 2117 [13]
    {BUILTIN_FUNCTION, "int getObjectNormalWAddn(int n,int nv,vector v)", nullptr, nullptr, pi2012, nullptr, nullptr},  // 2118 [13]
    {BUILTIN_FUNCTION, "int getObjectNormalCalcWn(int n,int nv,vector v)", nullptr, nullptr, pi2013, nullptr, nullptr},  // 2119 [13]
    {BUILTIN_FUNCTION, "int getObjectNormalCalcWAddn(int n,int nv,vector v)", nullptr, nullptr, pi2014, nullptr, nullptr},  // 2120 [13]
    {BUILTIN_FUNCTION, "int getObjectFaceNormalWn(int n,int nv,vector v)", nullptr, nullptr, pi2015, nullptr, nullptr},  // 2121 [13]
    {BUILTIN_FUNCTION, "int getObjectFaceNormalWAddn(int n,int nv,vector v)", nullptr, nullptr, pi2016, nullptr, nullptr},  // 2122 [13]
    {BUILTIN_FUNCTION, "int getObjectFaceNormalCalcWn(int n,int nv,vector v)", nullptr, nullptr, pi2017, nullptr, nullptr},  // 2123 [13]
    {BUILTIN_FUNCTION, "int getObjectFaceNormalCalcWAddn(int n,int nv,vector v)", nullptr, nullptr, pi2018, nullptr, nullptr},  // 2124 [13]
    {BUILTIN_FUNCTION, "int getWFaceIndices0(int n,int nf)", nullptr, nullptr, pi2019, nullptr, nullptr},  // 2125 [13]
    {BUILTIN_FUNCTION, "int getWFaceIndices1(int n,int nf)", nullptr, nullptr, pi2020, nullptr, nullptr},  // 2126 [13]
    {BUILTIN_FUNCTION, "int getWFaceIndices2(int n,int nf)", nullptr, nullptr, pi2021, nullptr, nullptr},  // 2127 [13]
    {BUILTIN_FUNCTION, "int getWAddFaceIndices0(int n,int nf)", nullptr, nullptr, pi2022, nullptr, nullptr},  // 2128 [13]
    {BUILTIN_FUNCTION, "int getWAddFaceIndices1(int n,int nf)", nullptr, nullptr, pi2023, nullptr, nullptr},  // 2129 [13]
    {BUILTIN_FUNCTION, "int getWAddFaceIndices2(int n,int nf)", nullptr, nullptr, pi2024, nullptr, nullptr},  // 2130 [13]
    {BUILTIN_FUNCTION, "int getWorldFaceIndices0(int n,int nf)", nullptr, nullptr, pi2019, nullptr, nullptr},  // 2131 [13]
    {BUILTIN_FUNCTION, "int getWorldFaceIndices1(int n,int nf)", nullptr, nullptr, pi2020, nullptr, nullptr},  // 2132 [13]
    {BUILTIN_FUNCTION, "int getWorldFaceIndices2(int n,int nf)", nullptr, nullptr, pi2021, nullptr, nullptr},  // 2133 [13]
    {BUILTIN_FUNCTION, "int getAddedFaceIndices0(int n,int nf)", nullptr, nullptr, pi2022, nullptr, nullptr},  // 2134 [13]
    {BUILTIN_FUNCTION, "int getAddedFaceIndices1(int n,int nf)", nullptr, nullptr, pi2023, nullptr, nullptr},  // 2135 [13]
    {BUILTIN_FUNCTION, "int getAddedFaceIndices2(int n,int nf)", nullptr, nullptr, pi2024, nullptr, nullptr},  // 2136 [13]
    {BUILTIN_FUNCTION, "int VBlock(int n)", nullptr, nullptr, pi2025, nullptr, nullptr},  // 2137 [13]
    {BUILTIN_FUNCTION, "int VBunlock()", nullptr, nullptr, pi2026, nullptr, nullptr},  // 2138 [13]
    {BUILTIN_FUNCTION, "int setVertex(int nv,vector v)", nullptr, nullptr, pi2027, nullptr, nullptr},  // 2139 [13]
    {BUILTIN_FUNCTION, "int setNormal(int nv,vector n)", nullptr, nullptr, pi2028, nullptr, nullptr},  // 2140 [13]
    {BUILTIN_FUNCTION, "int setTexCoo(int nv,float x,float y)", nullptr, nullptr, pi2029, nullptr, nullptr},  // 2141 [13]
    {BUILTIN_FUNCTION, "int VIlock(int n)", nullptr, nullptr, pi2030, nullptr, nullptr},  // 2142 [13]
    {BUILTIN_FUNCTION, "int VIunlock()", nullptr, nullptr, pi2031, nullptr, nullptr},  // 2143 [13]
    {BUILTIN_FUNCTION, "int setIndices(int nf,int v0,int v1,int v2)", nullptr, nullptr, pi2032, nullptr, nullptr},  // 2144 [13]
    {BUILTIN_FUNCTION, "int getNbPlanesWorldObject(int wo)", nullptr, nullptr, pi2033, nullptr, nullptr},  // 2145 [13]
    {BUILTIN_FUNCTION, "int getNormalPositionPlane(int wo,int np,vector P,vector N)", nullptr, nullptr, pi2034, nullptr, nullptr},  // 2146 [21]
    {BUILTIN_FUNCTION, "int getAPlane(int wo,int np)", nullptr, nullptr, nullptr, pf2035, nullptr},  // 2147 [21]
    {BUILTIN_FUNCTION, "int getBPlane(int wo,int np)", nullptr, nullptr, nullptr, pf2036, nullptr},  // 2148 [21]
    {BUILTIN_FUNCTION, "int getCPlane(int wo,int np)", nullptr, nullptr, nullptr, pf2037, nullptr},  // 2149 [21]
    {BUILTIN_FUNCTION, "int getDPlane(int wo,int np)", nullptr, nullptr, nullptr, pf2038, nullptr},  // 2150 [21]
    {BUILTIN_FUNCTION, "int setXYZ(int wo,float x,float y,float z)", nullptr, nullptr, pi2039, nullptr, nullptr},  // 2151 [13]
    {BUILTIN_FUNCTION, "int setAddedXYZ(int add,float x,float y,float z)", nullptr, nullptr, pi2040, nullptr, nullptr},  // 2152 [13]
    {BUILTIN_FUNCTION, "int setRXYZ(int wo,float x,float y,float z)", nullptr, nullptr, pi2041, nullptr, nullptr},  // 2153 [13]
    {BUILTIN_FUNCTION, "int setAddedRXYZ(int add,float x,float y,float z)", nullptr, nullptr, pi2042, nullptr, nullptr},  // 2154 [13]
    {BUILTIN_FUNCTION, "int brushSet(int add)", nullptr, nullptr, pi2043, nullptr, nullptr},  // 2155 [15]
    {BUILTIN_FUNCTION, "int brushSetForce(float f)", nullptr, nullptr, pi2044, nullptr, nullptr},  // 2156 [15]
    {BUILTIN_FUNCTION, "int brushSetScale(float sc)", nullptr, nullptr, pi2045, nullptr, nullptr},  // 2157 [15]
    {BUILTIN_FUNCTION, "float brushForce()", nullptr, nullptr, nullptr, pf2046, nullptr},  // 2158 [15]
    {BUILTIN_FUNCTION, "float brushScale()", nullptr, nullptr, nullptr, pf2047, nullptr},  // 2159 [15]
    {BUILTIN_FUNCTION, "int brushApply(vector p)", nullptr, nullptr, pi2048, nullptr, nullptr},  // 2160 [15]
    {BUILTIN_FUNCTION, "int brushApply2D(float x,float y)", nullptr, nullptr, pi2049, nullptr, nullptr},  // 2161 [15]
    {BUILTIN_FUNCTION, "int brushCalc2D(float x,float y)", nullptr, nullptr, pi2050, nullptr, nullptr},  // 2162 [15]
    {BUILTIN_FUNCTION, "int brushApplyFace(int FACE,vector p)", nullptr, nullptr, pi2051, nullptr, nullptr},  // 2163 [15]
    {BUILTIN_FUNCTION, "int brushEnablePointer(int onoff)", nullptr, nullptr, pi2052, nullptr, nullptr},  // 2164 [15]
    {BUILTIN_FUNCTION, "int brushGetPointer(vector p)", nullptr, nullptr, pi2053, nullptr, nullptr},  // 2165 [15]
    {BUILTIN_FUNCTION, "int brushGetFace()", nullptr, nullptr, pi2054, nullptr, nullptr},  // 2166 [15]
    {BUILTIN_FUNCTION, "int brushSetKoef(float val)", nullptr, nullptr, pi2055, nullptr, nullptr},  // 2167 [15]
    {BUILTIN_FUNCTION, "int brushSetMethod(int tag)", nullptr, nullptr, pi2056, nullptr, nullptr},  // 2168 [15]
    {BUILTIN_FUNCTION, "int boundingsWorld(int wo,vector mini,vector maxi,vector bound)", nullptr, nullptr, pi2057, nullptr, nullptr},  // 2169 [13]
    {BUILTIN_FUNCTION, "int boundingsWorldCalc(int wo,vector mini,vector maxi,vector bound)", nullptr, nullptr, pi2058, nullptr, nullptr},  // 2170 [13]
    {BUILTIN_FUNCTION, "int boundingsAdded(int wo,vector mini,vector maxi,vector bound)", nullptr, nullptr, pi2059, nullptr, nullptr},  // 2171 [13]
    {BUILTIN_FUNCTION, "int boundingsAddedCalc(int wo,vector mini,vector maxi,vector bound)", nullptr, nullptr, pi2060, nullptr, nullptr},  // 2172 [13]
    {BUILTIN_FUNCTION, "int worldGetBounds(int add,vector mini,vector maxi)", nullptr, nullptr, pi2061, nullptr, nullptr},  // 2173 [13]
    {BUILTIN_FUNCTION, "int addedGetBounds(int add,vector mini,vector maxi)", nullptr, nullptr, pi2062, nullptr, nullptr},  // 2174 [13]
    {BUILTIN_FUNCTION, "int worldGetBaseBounds(int add,vector mini,vector maxi)", nullptr, nullptr, pi2063, nullptr, nullptr},  // 2175 [13]
    {BUILTIN_FUNCTION, "int addedGetBaseBounds(int add,vector mini,vector maxi)", nullptr, nullptr, pi2064, nullptr, nullptr},  // 2176 [13]
    {BUILTIN_FUNCTION, "int worldGetBaseKeyBounds(int add,int key,vector mini,vector maxi)", nullptr, nullptr, pi2065, nullptr, nullptr},  // 2177 [13]
    {BUILTIN_FUNCTION, "int addedGetBaseKeyBounds(int add,int key,vector mini,vector maxi)", nullptr, nullptr, pi2066, nullptr, nullptr},  // 2178 [13]
    {BUILTIN_FUNCTION, "int mappingParadize(int add)", nullptr, nullptr, pi2067, nullptr, nullptr},  // 2179 [13]
    {BUILTIN_FUNCTION, "int mappingPlanar(int wo)", nullptr, nullptr, pi2068, nullptr, nullptr},  // 2180 [13]
    {BUILTIN_FUNCTION, "int mappingPlanarBounds(int wo)", nullptr, nullptr, pi2069, nullptr, nullptr},  // 2181 [13]
    {BUILTIN_FUNCTION, "int mappingPlanarBoundsOrtho(int wo)", nullptr, nullptr, pi2070, nullptr, nullptr},  // 2182 [13]
    {BUILTIN_FUNCTION, "int mappingPlanarBoundsXYZ(int wo,vector mini,vector maxi)", nullptr, nullptr, pi2071, nullptr, nullptr},  // 2183 [13]
    {BUILTIN_FUNCTION, "int mappingSpherical(int wo)", nullptr, nullptr, pi2072, nullptr, nullptr},  // 2184 [13]
    {BUILTIN_FUNCTION, "int mappingCylindrical(int wo)", nullptr, nullptr, pi2073, nullptr, nullptr},  // 2185 [13]
    {BUILTIN_FUNCTION, "int meshLinear(int wo)", nullptr, nullptr, pi2074, nullptr, nullptr},  // 2186 [13]
    {BUILTIN_FUNCTION, "int meshLinearFull(int wo)", nullptr, nullptr, pi2075, nullptr, nullptr},  // 2187 [13]
    {BUILTIN_FUNCTION, "int meshApply(int wo,matrix m)", nullptr, nullptr, pi2076, nullptr, nullptr},  // 2188 [13]
    {BUILTIN_FUNCTION, "int meshSetRef(int wo,int ref)", nullptr, nullptr, pi2077, nullptr, nullptr},  // 2189 [13]
    {BUILTIN_FUNCTION, "float radiusCalc(int n)", nullptr, nullptr, nullptr, pf2078, nullptr},  // 2190 [13]
    {BUILTIN_FUNCTION, "float radiusAddedCalc(int n)", nullptr, nullptr, nullptr, pf2079, nullptr},  // 2191 [13]
    {BUILTIN_FUNCTION, "int mappingInvert(int wo,int x,int y)", nullptr, nullptr, pi2080, nullptr, nullptr},  // 2192 [13]
    {BUILTIN_FUNCTION, "int mappingRotateLeft(int wo)", nullptr, nullptr, pi2081, nullptr, nullptr},  // 2193 [13]
    {BUILTIN_FUNCTION, "int mappingRotateRight(int wo)", nullptr, nullptr, pi2082, nullptr, nullptr},  // 2194 [13]
    {BUILTIN_FUNCTION, "int mappingScale(int wo,float sx,float sy)", nullptr, nullptr, pi2083, nullptr, nullptr},  // 2195 [13]
    {BUILTIN_FUNCTION, "int quickballReset()", nullptr, nullptr, pi2084, nullptr, nullptr},  // 2196 [15]
    {BUILTIN_FUNCTION, "int quickballSetParams(float lum,float add)", nullptr, nullptr, pi2085, nullptr, nullptr},  // 2197 [15]
    {BUILTIN_FUNCTION, "int quickballSetScale(float scale)", nullptr, nullptr, pi2086, nullptr, nullptr},  // 2198 [15]
    {BUILTIN_FUNCTION, "int quickballResetAndMore(float value)", nullptr, nullptr, pi2087, nullptr, nullptr},  // 2199 [15]
    {BUILTIN_FUNCTION, "int quickballSetSprite(int nt)", nullptr, nullptr, pi2088, nullptr, nullptr},  // 2200 [15]
    {BUILTIN_FUNCTION, "int quickballAdd(float x,float y,float z,float R)", nullptr, nullptr, pi2089, nullptr, nullptr},  // 2201 [15]
    {BUILTIN_FUNCTION, "int quickballAddV(vector p,float R)", nullptr, nullptr, pi2090, nullptr, nullptr},  // 2202 [15]
    {BUILTIN_FUNCTION, "int quickballDraw(int nt,vector light,float a)", nullptr, nullptr, pi2091, nullptr, nullptr},  // 2203 [15]
    {BUILTIN_FUNCTION, "int quickballSmokeDraw(int nt,vector light,float a)", nullptr, nullptr, pi2092, nullptr, nullptr},  // 2204 [15]
    {BUILTIN_FUNCTION, "int quickballCloudDraw(int nt,vector light,float a)", nullptr, nullptr, pi2093, nullptr, nullptr},  // 2205 [15]
    {BUILTIN_FUNCTION, "int quickballOwnerDraw(int nt,vector light,float a,int shader)", nullptr, nullptr, pi2094, nullptr, nullptr},  // 2206 [15]
    {BUILTIN_FUNCTION, "int quickballSetup(float derivate,float mapping)", nullptr, nullptr, pi2095, nullptr, nullptr},  // 2207 [15]
    {BUILTIN_FUNCTION, "int quickballSetupAndMore(float derivate,float mapping,float param)", nullptr, nullptr, pi2096, nullptr, nullptr},  // 2208 [15]
    {BUILTIN_FUNCTION, "int quickballDrawSilhouette(int onoff)", nullptr, nullptr, pi2097, nullptr, nullptr},  // 2209 [15]
    {BUILTIN_FUNCTION, "int quickballZFight(int onoff)", nullptr, nullptr, pi2098, nullptr, nullptr},  // 2210 [15]
    {BUILTIN_FUNCTION, "int quickballSetShaderBlack(int shd)", nullptr, nullptr, pi2099, nullptr, nullptr},  // 2211 [15]
    {BUILTIN_FUNCTION, "int quickballSetShaderBlackMorph(int shd)", nullptr, nullptr, pi2100, nullptr, nullptr},  // 2212 [15]
    {BUILTIN_FUNCTION, "int quickballSetDiffuse(int onoff)", nullptr, nullptr, pi2101, nullptr, nullptr},  // 2213 [15]
    {BUILTIN_FUNCTION, "int metaballReset(float x,float y,float z,float R)", nullptr, nullptr, pi2102, nullptr, nullptr},  // 2214 [15]
    {BUILTIN_FUNCTION, "int metaballAdd(float x,float y,float z,float R)", nullptr, nullptr, pi2103, nullptr, nullptr},  // 2215 [15]
    {BUILTIN_FUNCTION, "int metaballSub(float x,float y,float z,float R)", nullptr, nullptr, pi2104, nullptr, nullptr},  // 2216 [15]
    {BUILTIN_FUNCTION, "int metaballAddV(vector pos,float R)", nullptr, nullptr, pi2105, nullptr, nullptr},  // 2217 [15]
    {BUILTIN_FUNCTION, "int metaballSubV(vector pos,float R)", nullptr, nullptr, pi2106, nullptr, nullptr},  // 2218 [15]
    {BUILTIN_FUNCTION, "int metaballAddTube(vector A,vector B,float Ra,float Rb)", nullptr, nullptr, pi2107, nullptr, nullptr},  // 2219 [15]
    {BUILTIN_FUNCTION, "int metaballSubTube(vector A,vector B,float Ra,float Rb)", nullptr, nullptr, pi2108, nullptr, nullptr},  // 2220 [15]
    {BUILTIN_FUNCTION, "int metaballCalculate(float pot,float percent,int envmap)", nullptr, nullptr, pi2109, nullptr, nullptr},  // 2221 [15]
    {BUILTIN_FUNCTION, "int metaballDraw(int nt)", nullptr, nullptr, pi2110, nullptr, nullptr},  // 2222 [15]
    {BUILTIN_FUNCTION, "int metaballDrawEnvmap(int nt,int nt2)", nullptr, nullptr, pi2111, nullptr, nullptr},  // 2223 [15]
    {BUILTIN_FUNCTION, "int metaballFree()", nullptr, nullptr, pi2112, nullptr, nullptr},  // 2224 [15]
    {BUILTIN_FUNCTION, "int metaballUploadAdded(int nt,int env)", nullptr, nullptr, pi2113, nullptr, nullptr},  // 2225 [15]
    {BUILTIN_FUNCTION, "float metaballPotential(vector p)", nullptr, nullptr, nullptr, pf2114, nullptr},  // 2226 [15]
    {BUILTIN_FUNCTION, "int metaballGradiant(vector p,vector grad)", nullptr, nullptr, pi2115, nullptr, nullptr},  // 2227 [15]
    {BUILTIN_FUNCTION, "int volumBankStore(int bank)", nullptr, nullptr, pi2116, nullptr, nullptr},  // 2228 [15]
    {BUILTIN_FUNCTION, "int volumBankRead(int bank)", nullptr, nullptr, pi2117, nullptr, nullptr},  // 2229 [15]
    {BUILTIN_FUNCTION, "int volumEqui(int eq)", nullptr, nullptr, pi2118, nullptr, nullptr},  // 2230 [15]
    {BUILTIN_FUNCTION, "int volumInit()", nullptr, nullptr, pi2119, nullptr, nullptr},  // 2231 [15]
    {BUILTIN_FUNCTION, "int volumInitAdequation()", nullptr, nullptr, pi2120, nullptr, nullptr},  // 2232 [15]
    {BUILTIN_FUNCTION, "int volumFree()", nullptr, nullptr, pi2121, nullptr, nullptr},  // 2233 [15]
    {BUILTIN_FUNCTION, "int volumInterpol(int t,int k1,int k2,float division,int nt)", nullptr, nullptr, pi2122, nullptr, nullptr},  // 2234 [15]
    {BUILTIN_FUNCTION, "int volumIncrementDecrementOne(int step,int k1,int k2,float division,int nt)", nullptr, nullptr, pi2123, nullptr, nullptr},  // 2235 [15]
    {BUILTIN_FUNCTION, "int volumIter(int it)", nullptr, nullptr, pi2124, nullptr, nullptr},  // 2236 [15]
    {BUILTIN_FUNCTION, "int volumScaleXYZ(float x,float y,float z)", nullptr, nullptr, pi2125, nullptr, nullptr},  // 2237 [15]
    {BUILTIN_FUNCTION, "int volumPatch(int n,int x,int y,int z,int val)", nullptr, nullptr, pi2126, nullptr, nullptr},  // 2238 [15]
    {BUILTIN_FUNCTION, "int volumCreate(int n,int rez,vector mini,vector maxi)", nullptr, nullptr, pi2127, nullptr, nullptr},  // 2239 [15]
    {BUILTIN_FUNCTION, "int volumBoolAdd(int n,int a,int b)", nullptr, nullptr, pi2128, nullptr, nullptr},  // 2240 [15]
    {BUILTIN_FUNCTION, "int volumBoolSub(int n,int a,int b)", nullptr, nullptr, pi2129, nullptr, nullptr},  // 2241 [15]
    {BUILTIN_FUNCTION, "int volumBoolAddStrict(int n,int a,int b)", nullptr, nullptr, pi2130, nullptr, nullptr},  // 2242 [15]
    {BUILTIN_FUNCTION, "int volumBoolSubStrict(int n,int a,int b)", nullptr, nullptr, pi2131, nullptr, nullptr},  // 2243 [15]
    {BUILTIN_FUNCTION, "int volumClear(int n)", nullptr, nullptr, pi2132, nullptr, nullptr},  // 2244 [15]
    {BUILTIN_FUNCTION, "int volumGetDimension(int n)", nullptr, nullptr, pi2133, nullptr, nullptr},  // 2245 [15]
    {BUILTIN_FUNCTION, "int volumLine(int n,vector a,vector b,int val)", nullptr, nullptr, pi2134, nullptr, nullptr},  // 2246 [15]
    {BUILTIN_FUNCTION, "int volumCube(int n,vector a,vector b,int val)", nullptr, nullptr, pi2135, nullptr, nullptr},  // 2247 [15]
    {BUILTIN_FUNCTION, "int volumSphere(int n,vector a,int R,int val)", nullptr, nullptr, pi2136, nullptr, nullptr},  // 2248 [15]
    {BUILTIN_FUNCTION, "int volumDraw(int env)", nullptr, nullptr, pi2137, nullptr, nullptr},  // 2249 [15]
    {BUILTIN_FUNCTION, "int volumDrawShader(int env,int shd)", nullptr, nullptr, pi2138, nullptr, nullptr},  // 2250 [15]
    {BUILTIN_FUNCTION, "int volumUploadAdded(int nt,int env)", nullptr, nullptr, pi2139, nullptr, nullptr},  // 2251 [15]
    {BUILTIN_FUNCTION, "int volumXYZ(float x,float y,float z)", nullptr, nullptr, pi2140, nullptr, nullptr},  // 2252 [15]
    {BUILTIN_FUNCTION, "int volumRXYZ(float x,float y,float z)", nullptr, nullptr, pi2141, nullptr, nullptr},  // 2253 [15]
    {BUILTIN_FUNCTION, "int volumLoad(int zph,char * fname)", nullptr, nullptr, pi2142, nullptr, nullptr},  // 2254 [15]
    {BUILTIN_FUNCTION, "int volumNew(int zph,int rez)", nullptr, nullptr, pi2143, nullptr, nullptr},  // 2255 [15]
    {BUILTIN_FUNCTION, "int volumSmooth(int zph)", nullptr, nullptr, pi2144, nullptr, nullptr},  // 2256 [15]
    {BUILTIN_FUNCTION, "int volumSetMin(int zph,float x,float y,float z)", nullptr, nullptr, pi2145, nullptr, nullptr},  // 2257 [15]
    {BUILTIN_FUNCTION, "int volumSetMax(int zph,float x,float y,float z)", nullptr, nullptr, pi2146, nullptr, nullptr},  // 2258 [15]
    {BUILTIN_FUNCTION, "int volumGetMin(int zph,vector m)", nullptr, nullptr, pi2147, nullptr, nullptr},  // 2259 [15]
    {BUILTIN_FUNCTION, "int volumGetMax(int zph,vector m)", nullptr, nullptr, pi2148, nullptr, nullptr},  // 2260 [15]
    {BUILTIN_FUNCTION, "int volumPoke(int n,int x,int y,int z,int val)", nullptr, nullptr, pi2149, nullptr, nullptr},  // 2261 [15]
    {BUILTIN_FUNCTION, "int volumPeek(int n,int x,int y,int z)", nullptr, nullptr, pi2150, nullptr, nullptr},  // 2262 [15]
    {BUILTIN_FUNCTION, "int volumPokeV(int n,vector p,int val)", nullptr, nullptr, pi2151, nullptr, nullptr},  // 2263 [15]
    {BUILTIN_FUNCTION, "int volumPeekV(int n,vector p)", nullptr, nullptr, pi2152, nullptr, nullptr},  // 2264 [15]
    {BUILTIN_FUNCTION, "int setWOtoDeformable(int env,int n)", nullptr, nullptr, pi2153, nullptr, nullptr},  // 2265 [15]
    {BUILTIN_FUNCTION, "int setWOtoDeformableSpring(int env,int n,float k)", nullptr, nullptr, pi2154, nullptr, nullptr},  // 2266 [15]
    {BUILTIN_FUNCTION, "int setWOtoDeformableFixedUp(int env,int n)", nullptr, nullptr, pi2155, nullptr, nullptr},  // 2267 [15]
    {BUILTIN_FUNCTION, "int setWOtoDeformableSpringFixedUp(int env,int n,float k)", nullptr, nullptr, pi2156, nullptr, nullptr},  // 2268 [15]
    {BUILTIN_FUNCTION, "int setDeformableMatrices(int wo)", nullptr, nullptr, pi2157, nullptr, nullptr},  // 2269 [15]
    {BUILTIN_FUNCTION, "int setDeformableFriction(float normal,float fixed)", nullptr, nullptr, pi2158, nullptr, nullptr},  // 2270 [15]
    {BUILTIN_FUNCTION, "int setDeformableCollision(int onoff)", nullptr, nullptr, pi2159, nullptr, nullptr},  // 2271 [15]
    {BUILTIN_FUNCTION, "int deleteDeformable(int n)", nullptr, nullptr, pi2160, nullptr, nullptr},  // 2272 [15]
    {BUILTIN_FUNCTION, "int isStaticDeformable(int n)", nullptr, nullptr, pi2161, nullptr, nullptr},  // 2273 [15]
    {BUILTIN_FUNCTION, "int isStaticDeformableParam(int n,float seuil)", nullptr, nullptr, pi2162, nullptr, nullptr},  // 2274 [15]
    {BUILTIN_FUNCTION, "int setDeformablesParams(int reallink,int relax)", nullptr, nullptr, pi2163, nullptr, nullptr},  // 2275 [15]
    {BUILTIN_FUNCTION, "int setDeformablesProp(int prp)", nullptr, nullptr, pi2164, nullptr, nullptr},  // 2276 [15]
    {BUILTIN_FUNCTION, "int setDeformableRelaxation(int toggle)", nullptr, nullptr, pi2165, nullptr, nullptr},  // 2277 [15]
    {BUILTIN_FUNCTION, "int setSizeDeformable(float sz)", nullptr, nullptr, pi2166, nullptr, nullptr},  // 2278 [15]
    {BUILTIN_FUNCTION, "int getAddedDeformable(int n)", nullptr, nullptr, pi2167, nullptr, nullptr},  // 2279 [15]
    {BUILTIN_FUNCTION, "int getNbAddedDeformable(int n)", nullptr, nullptr, pi2168, nullptr, nullptr},  // 2280 [15]
    {BUILTIN_FUNCTION, "int getStartJointDeformable(int n)", nullptr, nullptr, pi2169, nullptr, nullptr},  // 2281 [15]
    {BUILTIN_FUNCTION, "int getEndJointDeformable(int n)", nullptr, nullptr, pi2170, nullptr, nullptr},  // 2282 [15]
    {BUILTIN_FUNCTION, "int getStartJointAddedDeformable(int n)", nullptr, nullptr, pi2171, nullptr, nullptr},  // 2283 [15]
    {BUILTIN_FUNCTION, "int getEndJointAddedDeformable(int n)", nullptr, nullptr, pi2172, nullptr, nullptr},  // 2284 [15]
    {BUILTIN_FUNCTION, "int deleteJointDeformable(int n,int add)", nullptr, nullptr, pi2173, nullptr, nullptr},  // 2285 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformable(int clone,int wo,int env)", nullptr, nullptr, pi2174, nullptr, nullptr},  // 2286 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableSpring(int clone,int wo,int env,float k)", nullptr, nullptr, pi2175, nullptr, nullptr},  // 2287 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableFixedUp(int clone,int wo,int env)", nullptr, nullptr, pi2176, nullptr, nullptr},  // 2288 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableSpringFixedUp(int clone,int wo,int env,float k)", nullptr, nullptr, pi2177, nullptr, nullptr},  // 2289 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableSmooth(int clone,int wo,int env)", nullptr, nullptr, pi2178, nullptr, nullptr},  // 2290 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableSmoothFixedUp(int clone,int wo,int env)", nullptr, nullptr, pi2179, nullptr, nullptr},  // 2291 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableMatrix(int clone)", nullptr, nullptr, pi2180, nullptr, nullptr},  // 2292 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableForce(int clone,float x,float y,float z)", nullptr, nullptr, pi2181, nullptr, nullptr},  // 2293 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableCouple(int clone,float x,float y,float z)", nullptr, nullptr, pi2182, nullptr, nullptr},  // 2294 [15]
    {BUILTIN_FUNCTION, "int setCloneDeformableForceLocal(int clone,float x,float y,float z,vector G)", nullptr, nullptr, pi2183, nullptr, nullptr},  // 2295 [15]
    {BUILTIN_FUNCTION, "int getCloneDeformablePivot(int clone,int node)", nullptr, nullptr, pi2184, nullptr, nullptr},  // 2296 [15]
    {BUILTIN_FUNCTION, "int setDeformableForce(int clone,float x,float y,float z)", nullptr, nullptr, pi2185, nullptr, nullptr},  // 2297 [15]
    {BUILTIN_FUNCTION, "int setDeformableCouple(int clone,float x,float y,float z)", nullptr, nullptr, pi2186, nullptr, nullptr},  // 2298 [15]
    {BUILTIN_FUNCTION, "int numberDeformable()", nullptr, nullptr, pi2187, nullptr, nullptr},  // 2299 [15]
    {BUILTIN_FUNCTION, "int getNbTreeBones(int wo)", nullptr, nullptr, pi2188, nullptr, nullptr},  // 2300 [13]
    {BUILTIN_FUNCTION, "int setDrawBonesDeformable(int d,int onoff)", nullptr, nullptr, pi2189, nullptr, nullptr},  // 2301 [13]
    {BUILTIN_FUNCTION, "int setDrawCloneBonesDeformable(int clone,int onoff)", nullptr, nullptr, pi2190, nullptr, nullptr},  // 2302 [13]
    {BUILTIN_FUNCTION, "int resetFixedObjects()", nullptr, nullptr, pi2191, nullptr, nullptr},  // 2303 [13]
    {BUILTIN_FUNCTION, "int resetTags()", nullptr, nullptr, pi2192, nullptr, nullptr},  // 2304 [13]
    {BUILTIN_FUNCTION, "int addFixedObject(int n)", nullptr, nullptr, pi2193, nullptr, nullptr},  // 2305 [13]
    {BUILTIN_FUNCTION, "int addFixedObjectAdded(int n)", nullptr, nullptr, pi2194, nullptr, nullptr},  // 2306 [13]
    {BUILTIN_FUNCTION, "int addFixedObjectAddedImpostors(int n)", nullptr, nullptr, pi2195, nullptr, nullptr},  // 2307 [15]
    {BUILTIN_FUNCTION, "int drawStuffsObjects()", nullptr, nullptr, pi2196, nullptr, nullptr},  // 2308 [13]
    {BUILTIN_FUNCTION, "int keepVoxelObject(int onoff)", nullptr, nullptr, pi2197, nullptr, nullptr},  // 2309 [15]
    {BUILTIN_FUNCTION, "int addVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)", nullptr, nullptr, pi2198, nullptr, nullptr},  // 2310 [15]
    {BUILTIN_FUNCTION, "int addVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)", nullptr, nullptr, pi2199, nullptr, nullptr},  // 2311 [15]
    {BUILTIN_FUNCTION, "int setupVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)", nullptr, nullptr, pi2200, nullptr, nullptr},  // 2312 [15]
    {BUILTIN_FUNCTION, "int setupVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)", nullptr, nullptr, pi2201, nullptr, nullptr},  // 2313 [15]
    {BUILTIN_FUNCTION, "int updateVoxelObjectPartial(int onoff,float x1,float z1,float x2,float z2)", nullptr, nullptr, pi2202, nullptr, nullptr},  // 2314 [15]
    {BUILTIN_FUNCTION, "int updateVoxelObjectPhysic()", nullptr, nullptr, pi2203, nullptr, nullptr},  // 2315 [15]
    {BUILTIN_FUNCTION, "int updateVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)", nullptr, nullptr, pi2204, nullptr, nullptr},  // 2316 [15]
    {BUILTIN_FUNCTION, "int updateVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)", nullptr, nullptr, pi2205, nullptr, nullptr},  // 2317 [15]
    {BUILTIN_FUNCTION, "int addVoxel()", nullptr, nullptr, pi2206, nullptr, nullptr},  // 2318 [15]
    {BUILTIN_FUNCTION, "int deleteEnvPhysic(int env)", nullptr, nullptr, pi2207, nullptr, nullptr},  // 2319 [15]
    {BUILTIN_FUNCTION, "int deleteDuplicates()", nullptr, nullptr, pi2208, nullptr, nullptr},  // 2320 [13]
    {BUILTIN_FUNCTION, "int setOrthoDimension2D(int on)", nullptr, nullptr, pi2209, nullptr, nullptr},  // 2321 [13]
    {BUILTIN_FUNCTION, "int setOrthoLimit(float value)", nullptr, nullptr, pi2210, nullptr, nullptr},  // 2322 [13]
    {BUILTIN_FUNCTION, "int setDepthEnv(int n)", nullptr, nullptr, pi2211, nullptr, nullptr},  // 2323 [13]
    {BUILTIN_FUNCTION, "int getEnvInfos(int n,char * _str)", nullptr, nullptr, pi2212, nullptr, nullptr},  // 2324 [15]
    {BUILTIN_FUNCTION, "int setEnvGravity(int wo,float g)", nullptr, nullptr, pi2213, nullptr, nullptr},  // 2325 [15]
    {BUILTIN_FUNCTION, "int createEnvPhysic(int wo)", nullptr, nullptr, pi2214, nullptr, nullptr},  // 2326 [15]
    {BUILTIN_FUNCTION, "float ydownEnvPhysic(int wo)", nullptr, nullptr, nullptr, pf2215, nullptr},  // 2327 [15]
    {BUILTIN_FUNCTION, "int delProp(int env,int n)", nullptr, nullptr, pi2216, nullptr, nullptr},  // 2328 [15]
    {BUILTIN_FUNCTION, "int addProp(int env,int n)", nullptr, nullptr, pi2217, nullptr, nullptr},  // 2329 [15]
    {BUILTIN_FUNCTION, "int addPropClone(int env,int n,int flag)", nullptr, nullptr, pi2218, nullptr, nullptr},  // 2330 [15]
    {BUILTIN_FUNCTION, "int delPropClone(int env,int n)", nullptr, nullptr, pi2219, nullptr, nullptr},  // 2331 [15]
    {BUILTIN_FUNCTION, "int propCloneGet(int n,vector p,vector r)", nullptr, nullptr, pi2220, nullptr, nullptr},  // 2332 [15]
    {BUILTIN_FUNCTION, "int cloneGetOmega(int n,vector omega)", nullptr, nullptr, pi2221, nullptr, nullptr},  // 2333 [15]
    {BUILTIN_FUNCTION, "int cloneSetOmega(int n,vector omega)", nullptr, nullptr, pi2222, nullptr, nullptr},  // 2334 [15]
    {BUILTIN_FUNCTION, "int cloneGetVelocity(int n,vector velocity)", nullptr, nullptr, pi2223, nullptr, nullptr},  // 2335 [15]
    {BUILTIN_FUNCTION, "int cloneSetVelocity(int n,vector velocity)", nullptr, nullptr, pi2224, nullptr, nullptr},  // 2336 [15]
    {BUILTIN_FUNCTION, "int addPropImpostor(int wo,int n,int add,vector p,vector r,int flags)", nullptr, nullptr, pi2225, nullptr, nullptr},  // 2337 [15]
    {BUILTIN_FUNCTION, "int delPropImpostor(int wo,int n)", nullptr, nullptr, pi2226, nullptr, nullptr},  // 2338 [15]
    {BUILTIN_FUNCTION, "int impostorStatique(int n)", nullptr, nullptr, pi2227, nullptr, nullptr},  // 2339 [15]
    {BUILTIN_FUNCTION, "int impostorDynamic(int n)", nullptr, nullptr, pi2228, nullptr, nullptr},  // 2340 [15]
    {BUILTIN_FUNCTION, "int impostorDynamicNoGravity(int n)", nullptr, nullptr, pi2229, nullptr, nullptr},  // 2341 [15]
    {BUILTIN_FUNCTION, "int impostorGet(int n,vector p,vector r)", nullptr, nullptr, pi2230, nullptr, nullptr},  // 2342 [15]
    {BUILTIN_FUNCTION, "int impostorsClean()", nullptr, nullptr, pi2231, nullptr, nullptr},  // 2343 [15]
    {BUILTIN_FUNCTION, "int impostorSetVelocity(int imp,vector v)", nullptr, nullptr, pi2232, nullptr, nullptr},  // 2344 [15]
    {BUILTIN_FUNCTION, "int impostorGetVelocity(int imp,vector v)", nullptr, nullptr, pi2233, nullptr, nullptr},  // 2345 [15]
    {BUILTIN_FUNCTION, "int impostorSetOmega(int imp,vector v)", nullptr, nullptr, pi2234, nullptr, nullptr},  // 2346 [15]
    {BUILTIN_FUNCTION, "int impostorGetOmega(int imp,vector v)", nullptr, nullptr, pi2235, nullptr, nullptr},  // 2347 [15]
    {BUILTIN_FUNCTION, "int impostorGetInfos(int imp,char * _str)", nullptr, nullptr, pi2236, nullptr, nullptr},  // 2348 [15]
    {BUILTIN_FUNCTION, "int calculateEnvPhysic(int env,float DT)", nullptr, nullptr, pi2237, nullptr, nullptr},  // 2349 [15]
    {BUILTIN_FUNCTION, "int calculateThreadedEnvPhysic(int env,float DT)", nullptr, nullptr, pi2238, nullptr, nullptr},  // 2350 [15]
    {BUILTIN_FUNCTION, "int waitThreadedEnvPhysic(int env)", nullptr, nullptr, pi2239, nullptr, nullptr},  // 2351 [15]
    {BUILTIN_FUNCTION, "int setMulMass(float mul)", nullptr, nullptr, pi2240, nullptr, nullptr},  // 2352 [15]
    {BUILTIN_FUNCTION, "int addPlane(int wo,float a,float b,float c,float d)", nullptr, nullptr, pi2241, nullptr, nullptr},  // 2353 [15]
    {BUILTIN_FUNCTION, "int addPlaneWater(int wo,float a,float b,float c,float d,float visco)", nullptr, nullptr, pi2242, nullptr, nullptr},  // 2354 [15]
    {BUILTIN_FUNCTION, "int setCollisionFunctionEnvPhysic(int env,char * fn)", nullptr, nullptr, pi2243, nullptr, nullptr},  // 2355 [15]
    {BUILTIN_FUNCTION, "int unsetCollisionFunctionEnvPhysic(int env)", nullptr, nullptr, pi2244, nullptr, nullptr},  // 2356 [15]
    {BUILTIN_FUNCTION, "int setFullProcessingPhysic(int toggle)", nullptr, nullptr, pi2245, nullptr, nullptr},  // 2357 [15]
    {BUILTIN_FUNCTION, "int setSingleThreadPhysic(int toggle)", nullptr, nullptr, pi2246, nullptr, nullptr},  // 2358 [15]
    {BUILTIN_FUNCTION, "int testCollisionObjs(int env)", nullptr, nullptr, pi2247, nullptr, nullptr},  // 2359 [15]
    {BUILTIN_FUNCTION, "int testCollisionEnv(int env)", nullptr, nullptr, pi2248, nullptr, nullptr},  // 2360 [15]
    {BUILTIN_FUNCTION, "int movePhysicCollision(int add,vector dep)", nullptr, nullptr, pi2249, nullptr, nullptr},  // 2361 [15]
    {BUILTIN_FUNCTION, "int testStaticProp(int n)", nullptr, nullptr, pi2250, nullptr, nullptr},  // 2362 [15]
    {BUILTIN_FUNCTION, "int testCollisionPropProp(int n,int a,int b)", nullptr, nullptr, pi2251, nullptr, nullptr},  // 2363 [15]
    {BUILTIN_FUNCTION, "int testCollisionPropEnv(int n,int a)", nullptr, nullptr, pi2252, nullptr, nullptr},  // 2364 [15]
    {BUILTIN_FUNCTION, "int testCollisionPropObjs(int n,int a)", nullptr, nullptr, pi2253, nullptr, nullptr},  // 2365 [15]
    {BUILTIN_FUNCTION, "int testStaticClone(int n)", nullptr, nullptr, pi2254, nullptr, nullptr},  // 2366 [15]
    {BUILTIN_FUNCTION, "int testCollisionCloneClone(int n,int a,int b)", nullptr, nullptr, pi2255, nullptr, nullptr},  // 2367 [15]
    {BUILTIN_FUNCTION, "int testCollisionCloneEnv(int n,int a)", nullptr, nullptr, pi2256, nullptr, nullptr},  // 2368 [15]
    {BUILTIN_FUNCTION, "int testCollisionCloneObjs(int n,int a)", nullptr, nullptr, pi2257, nullptr, nullptr},  // 2369 [15]
    {BUILTIN_FUNCTION, "int getCollisionPropEnv(int n,int a,vector p)", nullptr, nullptr, pi2258, nullptr, nullptr},  // 2370 [15]
    {BUILTIN_FUNCTION, "int getCollisionPropProp(int n,int a,int b,vector p)", nullptr, nullptr, pi2259, nullptr, nullptr},  // 2371 [15]
    {BUILTIN_FUNCTION, "int getCollisionPropObjs(int n,int a,vector p)", nullptr, nullptr, pi2260, nullptr, nullptr},  // 2372 [15]
    {BUILTIN_FUNCTION, "int getCollisionCloneEnv(int n,int a,vector p)", nullptr, nullptr, pi2261, nullptr, nullptr},  // 2373 [15]
    {BUILTIN_FUNCTION, "int getCollisionCloneClone(int n,int a,int b,vector p)", nullptr, nullptr, pi2262, nullptr, nullptr},  // 2374 [15]
    {BUILTIN_FUNCTION, "int getCollisionCloneObjs(int n,int a,vector p)", nullptr, nullptr, pi2263, nullptr, nullptr},  // 2375 [15]
    {BUILTIN_FUNCTION, "int propDynamicCollidingObjs(int env,int n)", nullptr, nullptr, pi2264, nullptr, nullptr},  // 2376 [15]
    {BUILTIN_FUNCTION, "int setCollisionEnveloppe(float coef)", nullptr, nullptr, pi2265, nullptr, nullptr},  // 2377 [15]
    {BUILTIN_FUNCTION, "int isPropCollidingProp(int env,int a,int b)", nullptr, nullptr, pi2266, nullptr, nullptr},  // 2378 [15]
    {BUILTIN_FUNCTION, "int isPropCollidingObjs(int env,int add)", nullptr, nullptr, pi2267, nullptr, nullptr},  // 2379 [15]
    {BUILTIN_FUNCTION, "int isPropCollidingEnv(int env,int add)", nullptr, nullptr, pi2268, nullptr, nullptr},  // 2380 [15]
    {BUILTIN_FUNCTION, "float testCollisionEnvWo(int env,int wo)", nullptr, nullptr, nullptr, pf2269, nullptr},  // 2381 [15]
    {BUILTIN_FUNCTION, "float testCollisionObjsWo(int env,int wo)", nullptr, nullptr, nullptr, pf2270, nullptr},  // 2382 [15]
    {BUILTIN_FUNCTION, "float testCollisionWo(int env,int wo)", nullptr, nullptr, nullptr, pf2271, nullptr},  // 2383 [15]
    {BUILTIN_FUNCTION, "int destroyAdded(int add,int n)", nullptr, nullptr, pi2272, nullptr, nullptr},  // 2384 [13]
    {BUILTIN_FUNCTION, "int destroyAdded3Parts(int add,int n)", nullptr, nullptr, pi2273, nullptr, nullptr},  // 2385 [13]
    {BUILTIN_FUNCTION, "int destroyAddedSetType(int typ)", nullptr, nullptr, pi2274, nullptr, nullptr},  // 2386 [13]
    {BUILTIN_FUNCTION, "int setSpherePartitionDegree(int level)", nullptr, nullptr, pi2275, nullptr, nullptr},  // 2387 [15]
    {BUILTIN_FUNCTION, "int activateLODforPhysic(int onoff)", nullptr, nullptr, pi2276, nullptr, nullptr},  // 2388 [15]
    {BUILTIN_FUNCTION, "int splitAdded(int add,vector p,vector N,float sign)", nullptr, nullptr, pi2277, nullptr, nullptr},  // 2389 [13]
    {BUILTIN_FUNCTION, "int restoreBaseAdded()", nullptr, nullptr, pi2278, nullptr, nullptr},  // 2390 [13]
    {BUILTIN_FUNCTION, "int setCollisionLimit(float f)", nullptr, nullptr, pi2279, nullptr, nullptr},  // 2391 [15]
    {BUILTIN_FUNCTION, "int propFluid(int n,float visco,float temp)", nullptr, nullptr, pi2280, nullptr, nullptr},  // 2392 [15]
    {BUILTIN_FUNCTION, "int propColliding(int n,int env)", nullptr, nullptr, pi2281, nullptr, nullptr},  // 2393 [15]
    {BUILTIN_FUNCTION, "int setEnvParamsFluid(int wo,float visco,float temp,float dist)", nullptr, nullptr, pi2282, nullptr, nullptr},  // 2394 [15]
    {BUILTIN_FUNCTION, "int setStatic(int iter)", nullptr, nullptr, pi2283, nullptr, nullptr},  // 2395 [15]
    {BUILTIN_FUNCTION, "int propStatique(int n)", nullptr, nullptr, pi2284, nullptr, nullptr},  // 2396 [15]
    {BUILTIN_FUNCTION, "int propDynamic(int n)", nullptr, nullptr, pi2285, nullptr, nullptr},  // 2397 [15]
    {BUILTIN_FUNCTION, "int propDynamicNoGravity(int n)", nullptr, nullptr, pi2286, nullptr, nullptr},  // 2398 [15]
    {BUILTIN_FUNCTION, "int propDynamicWait(int n,int static)", nullptr, nullptr, pi2287, nullptr, nullptr},  // 2399 [15]
    {BUILTIN_FUNCTION, "int cloneStatique(int n)", nullptr, nullptr, pi2288, nullptr, nullptr},  // 2400 [15]
    {BUILTIN_FUNCTION, "int cloneDynamic(int n)", nullptr, nullptr, pi2289, nullptr, nullptr},  // 2401 [15]
    {BUILTIN_FUNCTION, "int cloneDynamicNoGravity(int n)", nullptr, nullptr, pi2290, nullptr, nullptr},  // 2402 [15]
    {BUILTIN_FUNCTION, "int setKMass(float m)", nullptr, nullptr, pi2291, nullptr, nullptr},  // 2403 [15]
    {BUILTIN_FUNCTION, "int propSetMass(int n,float m)", nullptr, nullptr, pi2292, nullptr, nullptr},  // 2404 [15]
    {BUILTIN_FUNCTION, "float propGetMass(int n)", nullptr, nullptr, nullptr, pf2293, nullptr},  // 2405 [15]
    {BUILTIN_FUNCTION, "int propSetRestitution(int n,float r)", nullptr, nullptr, pi2294, nullptr, nullptr},  // 2406 [15]
    {BUILTIN_FUNCTION, "int propDynamicPush(int n,float x,float y,float z)", nullptr, nullptr, pi2295, nullptr, nullptr},  // 2407 [15]
    {BUILTIN_FUNCTION, "int propSetForce(int n,float fx,float fy,float fz)", nullptr, nullptr, pi2296, nullptr, nullptr},  // 2408 [15]
    {BUILTIN_FUNCTION, "int setPropForce(int n,vector point,vector force)", nullptr, nullptr, pi2297, nullptr, nullptr},  // 2409 [15]
    {BUILTIN_FUNCTION, "int propGet(int n,vector p,vector r)", nullptr, nullptr, pi2298, nullptr, nullptr},  // 2410 [15]
    {BUILTIN_FUNCTION, "int cloneSetMass(int n,float m)", nullptr, nullptr, pi2299, nullptr, nullptr},  // 2411 [15]
    {BUILTIN_FUNCTION, "float cloneGetMass(int n)", nullptr, nullptr, nullptr, pf2300, nullptr},  // 2412 [15]
    {BUILTIN_FUNCTION, "int cloneSetRestitution(int n,float r)", nullptr, nullptr, pi2301, nullptr, nullptr},  // 2413 [15]
    {BUILTIN_FUNCTION, "int cloneDynamicPush(int n,float x,float y,float z)", nullptr, nullptr, pi2302, nullptr, nullptr},  // 2414 [15]
    {BUILTIN_FUNCTION, "int cloneSetForce(int n,float fx,float fy,float fz)", nullptr, nullptr, pi2303, nullptr, nullptr},  // 2415 [15]
    {BUILTIN_FUNCTION, "int setApproximation(int approx)", nullptr, nullptr, pi2304, nullptr, nullptr},  // 2416 [15]
    {BUILTIN_FUNCTION, "int createEnvPhysicParams(int wo,float r,float f)", nullptr, nullptr, pi2305, nullptr, nullptr},  // 2417 [15]
    {BUILTIN_FUNCTION, "int createEnvPhysicWOParams(int wo,int n,float r,float f)", nullptr, nullptr, pi2306, nullptr, nullptr},  // 2418 [15]
    {BUILTIN_FUNCTION, "int setKeysAddedEnvPhysic(int wo,int key1,int key2,float t)", nullptr, nullptr, pi2307, nullptr, nullptr},  // 2419 [15]
    {BUILTIN_FUNCTION, "int setPositionRotationAddedEnvPhysic(int wo,vector pos,vector rot)", nullptr, nullptr, pi2308, nullptr, nullptr},  // 2420 [15]
    {BUILTIN_FUNCTION, "int setLinksSkelet(int onoff)", nullptr, nullptr, pi2309, nullptr, nullptr},  // 2421 [15]
    {BUILTIN_FUNCTION, "int startLinksJointsMerge()", nullptr, nullptr, pi2310, nullptr, nullptr},  // 2422 [15]
    {BUILTIN_FUNCTION, "int endLinksJointsMerge()", nullptr, nullptr, pi2311, nullptr, nullptr},  // 2423 [15]
    {BUILTIN_FUNCTION, "int setLinksAdded(int wo,int add)", nullptr, nullptr, pi2312, nullptr, nullptr},  // 2424 [15]
    {BUILTIN_FUNCTION, "int setLinksBallAdded(int wo,int add)", nullptr, nullptr, pi2313, nullptr, nullptr},  // 2425 [15]
    {BUILTIN_FUNCTION, "int setLinksSpringAdded(int wo,int add,float K)", nullptr, nullptr, pi2314, nullptr, nullptr},  // 2426 [15]
    {BUILTIN_FUNCTION, "int setLinksAddedFriction(int wo,int add,float f)", nullptr, nullptr, pi2315, nullptr, nullptr},  // 2427 [15]
    {BUILTIN_FUNCTION, "int setLinksAddedString(int wo,int add,float friction,char *script)", nullptr, nullptr, pi2316, nullptr, nullptr},  // 2428 [15]
    {BUILTIN_FUNCTION, "int setLinkFixedProp(int env,int n,vector p)", nullptr, nullptr, pi2317, nullptr, nullptr},  // 2429 [15]
    {BUILTIN_FUNCTION, "int setLinkFixed(int env,int n,vector p)", nullptr, nullptr, pi2318, nullptr, nullptr},  // 2430 [15]
    {BUILTIN_FUNCTION, "int setLinkJoint(int env,int a,int b,vector p,int friction)", nullptr, nullptr, pi2319, nullptr, nullptr},  // 2431 [15]
    {BUILTIN_FUNCTION, "int setLinkJointProp(int env,int a,int b,vector p,int friction)", nullptr, nullptr, pi2320, nullptr, nullptr},  // 2432 [15]
    {BUILTIN_FUNCTION, "int deleteLinkJoint(int env,int j)", nullptr, nullptr, pi2321, nullptr, nullptr},  // 2433 [15]
    {BUILTIN_FUNCTION, "int deleteLink(int env,int n,int k)", nullptr, nullptr, pi2322, nullptr, nullptr},  // 2434 [15]
    {BUILTIN_FUNCTION, "int getPropPosition(int n,vector position)", nullptr, nullptr, pi2323, nullptr, nullptr},  // 2435 [15]
    {BUILTIN_FUNCTION, "int getPropVitesse(int n,vector vitesse)", nullptr, nullptr, pi2324, nullptr, nullptr},  // 2436 [15]
    {BUILTIN_FUNCTION, "int getPropVelocity(int n,vector velocity)", nullptr, nullptr, pi2325, nullptr, nullptr},  // 2437 [15]
    {BUILTIN_FUNCTION, "int getPropOmega(int n,vector omega)", nullptr, nullptr, pi2326, nullptr, nullptr},  // 2438 [15]
    {BUILTIN_FUNCTION, "int getPropForce(int n,vector vitesse)", nullptr, nullptr, pi2327, nullptr, nullptr},  // 2439 [15]
    {BUILTIN_FUNCTION, "float getPropVitesseNorm(int n)", nullptr, nullptr, nullptr, pf2328, nullptr},  // 2440 [15]
    {BUILTIN_FUNCTION, "int getPropAngularVelocity(int n,vector angular)", nullptr, nullptr, pi2329, nullptr, nullptr},  // 2441 [15]
    {BUILTIN_FUNCTION, "int getPropOrientation(int n,vector eulers)", nullptr, nullptr, pi2330, nullptr, nullptr},  // 2442 [15]
    {BUILTIN_FUNCTION, "int setPropAngularVelocity(int n,vector eulers)", nullptr, nullptr, pi2331, nullptr, nullptr},  // 2443 [15]
    {BUILTIN_FUNCTION, "int setPropOrientation(int n,vector eulers)", nullptr, nullptr, pi2332, nullptr, nullptr},  // 2444 [15]
    {BUILTIN_FUNCTION, "int setPropPosition(int n,vector position)", nullptr, nullptr, pi2333, nullptr, nullptr},  // 2445 [15]
    {BUILTIN_FUNCTION, "int setPropVitesse(int n,vector vitesse)", nullptr, nullptr, pi2334, nullptr, nullptr},  // 2446 [15]
    {BUILTIN_FUNCTION, "int setPropVelocity(int n,vector velocity)", nullptr, nullptr, pi2335, nullptr, nullptr},  // 2447 [15]
    {BUILTIN_FUNCTION, "int getPropMatrix(int n,matrix m)", nullptr, nullptr, pi2336, nullptr, nullptr},  // 2448 [15]
    {BUILTIN_FUNCTION, "int getPropMatrixOrientation(int n,matrix mo)", nullptr, nullptr, pi2337, nullptr, nullptr},  // 2449 [15]
    {BUILTIN_FUNCTION, "int combineEulers(vector ang1,vector ang2,vector eulers)", nullptr, nullptr, pi2338, nullptr, nullptr},  // 2450 [21]
    {BUILTIN_FUNCTION, "int combineEulersDegrees(vector ang1,vector ang2,vector eulers)", nullptr, nullptr, pi2339, nullptr, nullptr},  // 2451 [21]
    {BUILTIN_FUNCTION, "int combineEulersRadians(vector ang1,vector ang2,vector eulers)", nullptr, nullptr, pi2340, nullptr, nullptr},  // 2452 [21]
    {BUILTIN_FUNCTION, "int addParticle(int wo,vector pos,vector vit,float mass,int replace)", nullptr, nullptr, pi2341, nullptr, nullptr},  // 2453 [15]
    {BUILTIN_FUNCTION, "int addParticleVisc(int wo,vector pos,vector vit,float mass,float visce,int replace)", nullptr, nullptr, pi2342, nullptr, nullptr},  // 2454 [15]
    {BUILTIN_FUNCTION, "int resetParticles(int wo)", nullptr, nullptr, pi2343, nullptr, nullptr},  // 2455 [15]
    {BUILTIN_FUNCTION, "int initParticles(int wo,int nb)", nullptr, nullptr, pi2344, nullptr, nullptr},  // 2456 [15]
    {BUILTIN_FUNCTION, "int initParticlesBounds(int wo,int dimx,int dimy,int dimz)", nullptr, nullptr, pi2345, nullptr, nullptr},  // 2457 [15]
    {BUILTIN_FUNCTION, "int pushParticles(int wo,vector p,float R,float force)", nullptr, nullptr, pi2346, nullptr, nullptr},  // 2458 [15]
    {BUILTIN_FUNCTION, "int freeParticles(int wo)", nullptr, nullptr, pi2347, nullptr, nullptr},  // 2459 [15]
    {BUILTIN_FUNCTION, "int setIterParticles(int env,float dt)", nullptr, nullptr, pi2348, nullptr, nullptr},  // 2460 [15]
    {BUILTIN_FUNCTION, "int setSPHParticles(int env,float radius,float density,float presure)", nullptr, nullptr, pi2349, nullptr, nullptr},  // 2461 [15]
    {BUILTIN_FUNCTION, "int setViscosityParticles(int wo,float v,float mulin,float mulout)", nullptr, nullptr, pi2350, nullptr, nullptr},  // 2462 [15]
    {BUILTIN_FUNCTION, "int setInteractionParticles(int wo,float step,int iter)", nullptr, nullptr, pi2351, nullptr, nullptr},  // 2463 [15]
    {BUILTIN_FUNCTION, "int setInteractionMulParticles(int wo,float mul,float sat)", nullptr, nullptr, pi2352, nullptr, nullptr},  // 2464 [15]
    {BUILTIN_FUNCTION, "int setWindParticles(int wo,int onoff,vector wind)", nullptr, nullptr, pi2353, nullptr, nullptr},  // 2465 [15]
    {BUILTIN_FUNCTION, "int setGravityParticles(int wo,int onoff)", nullptr, nullptr, pi2354, nullptr, nullptr},  // 2466 [15]
    {BUILTIN_FUNCTION, "int setPushParticles(int wo,int a,int b,vector push)", nullptr, nullptr, pi2355, nullptr, nullptr},  // 2467 [15]
    {BUILTIN_FUNCTION, "int setPushAllParticles(int wo,vector push)", nullptr, nullptr, pi2356, nullptr, nullptr},  // 2468 [15]
    {BUILTIN_FUNCTION, "int quickballEnvPhysicAdd(int wo,float R)", nullptr, nullptr, pi2357, nullptr, nullptr},  // 2469 [15]
    {BUILTIN_FUNCTION, "int quickballEnvPhysicStepAdd(int wo,float R,int step)", nullptr, nullptr, pi2358, nullptr, nullptr},  // 2470 [15]
    {BUILTIN_FUNCTION, "int getParticlesXYZ(int wo,int n,vector pos)", nullptr, nullptr, pi2359, nullptr, nullptr},  // 2471 [15]
    {BUILTIN_FUNCTION, "int getParticlesVitXYZ(int wo,int n,vector vit)", nullptr, nullptr, pi2360, nullptr, nullptr},  // 2472 [15]
    {BUILTIN_FUNCTION, "int getParticlesActive(int wo,int n)", nullptr, nullptr, pi2361, nullptr, nullptr},  // 2473 [15]
    {BUILTIN_FUNCTION, "float getParticlesTime(int wo,int n)", nullptr, nullptr, nullptr, pf2362, nullptr},  // 2474 [15]
    {BUILTIN_FUNCTION, "int setParticlesXYZ(int wo,int n,vector pos)", nullptr, nullptr, pi2363, nullptr, nullptr},  // 2475 [15]
    {BUILTIN_FUNCTION, "int setParticlesVitXYZ(int wo,int n,vector vit)", nullptr, nullptr, pi2364, nullptr, nullptr},  // 2476 [15]
    {BUILTIN_FUNCTION, "int setParticlesActive(int wo,int n,int toggle)", nullptr, nullptr, pi2365, nullptr, nullptr},  // 2477 [15]
    {BUILTIN_FUNCTION, "int setParticlesTime(int wo,int n,float t)", nullptr, nullptr, pi2366, nullptr, nullptr},  // 2478 [15]
    {BUILTIN_FUNCTION, "int setParticlesDependency(int wo,int n,int value)", nullptr, nullptr, pi2367, nullptr, nullptr},  // 2479 [15]
    {BUILTIN_FUNCTION, "float dot(vector a,vector b)", nullptr, nullptr, nullptr, pf2368, nullptr},  // 2480 [21]
    {BUILTIN_FUNCTION, "float norme(vector v)", nullptr, nullptr, nullptr, pf2369, nullptr},  // 2481 [21]
    {BUILTIN_FUNCTION, "float norm(vector v)", nullptr, nullptr, nullptr, pf2370, nullptr},  // 2482 [21]
    {BUILTIN_FUNCTION, "int normalise(vector v)", nullptr, nullptr, pi2371, nullptr, nullptr},  // 2483 [21]
    {BUILTIN_FUNCTION, "int normalize(vector v)", nullptr, nullptr, pi2372, nullptr, nullptr},  // 2484 [21]
    {BUILTIN_FUNCTION, "float valuenormalize(vector v)", nullptr, nullptr, nullptr, pf2373, nullptr},  // 2485 [21]
    {BUILTIN_FUNCTION, "int base1(vector v,vector res)", nullptr, nullptr, pi2374, nullptr, nullptr},  // 2486 [21]
    {BUILTIN_FUNCTION, "int base2(vector v,vector res)", nullptr, nullptr, pi2375, nullptr, nullptr},  // 2487 [21]
    {BUILTIN_FUNCTION, "int convertMatrixToEulers(matrix m,vector eulers)", nullptr, nullptr, pi2376, nullptr, nullptr},  // 2488 [21]
    {BUILTIN_FUNCTION, "int convertMatrixToPosition(matrix m,vector p)", nullptr, nullptr, pi2377, nullptr, nullptr},  // 2489 [21]
    {BUILTIN_FUNCTION, "int convertVectorToEulers(vector m,int orientation,vector eulers)", nullptr, nullptr, pi2378, nullptr, nullptr},  // 2490 [21]
    {BUILTIN_FUNCTION, "int matrixTranslate(matrix m,float tx,float ty,float tz)", nullptr, nullptr, pi2379, nullptr, nullptr},  // 2491 [21]
    {BUILTIN_FUNCTION, "int matrixTransform(matrix m,float rx,float ry,float rz,float tx,float ty,float tz)", nullptr, nullptr, pi2380, nullptr, nullptr},  // 2492 [21]
    {BUILTIN_FUNCTION, "int matrixEulers(matrix m,float rx,float ry,float rz)", nullptr, nullptr, pi2381, nullptr, nullptr},  // 2493 [21]
    {BUILTIN_FUNCTION, "int matrixEulersTwo(matrix m,float rx,float ry,float rz,float rx2,float ry2,float rz2)", nullptr, nullptr, pi2382, nullptr, nullptr},  // 2494 [21]
    {BUILTIN_FUNCTION, "int matrixEulersPerso(matrix m,float ang,vector orient)", nullptr, nullptr, pi2383, nullptr, nullptr},  // 2495 [21]
    {BUILTIN_FUNCTION, "int getRenderTargetFourty(int fourty,vector dir)", nullptr, nullptr, pi2384, nullptr, nullptr},  // 2496 [13]
    {BUILTIN_FUNCTION, "int getRenderTargetFourtyCenter(int fourty,vector O)", nullptr, nullptr, pi2385, nullptr, nullptr},  // 2497 [13]
    {BUILTIN_FUNCTION, "int restoreRenderTarget()", nullptr, nullptr, pi2386, nullptr, nullptr},  // 2498 [13]
    {BUILTIN_FUNCTION, "int setRenderTarget(int secondary,int scale)", nullptr, nullptr, pi2387, nullptr, nullptr},  // 2499 [13]
    {BUILTIN_FUNCTION, "int setRenderTargetNoClear(int secondary,int scale)", nullptr, nullptr, pi2388, nullptr, nullptr},  // 2500 [13]
    {BUILTIN_FUNCTION, "int setViewportRenderTarget(int x,int y,int w,int h)", nullptr, nullptr, pi2389, nullptr, nullptr},  // 2501 [13]
    {BUILTIN_FUNCTION, "int drawExteriorReflectionOcclusion(float occ)", nullptr, nullptr, pi2390, nullptr, nullptr},  // 2502 [13]
    {BUILTIN_FUNCTION, "int drawExteriorReflections(int onoff)", nullptr, nullptr, pi2391, nullptr, nullptr},  // 2503 [13]
    {BUILTIN_FUNCTION, "int calculateExteriorShadows(int onoff)", nullptr, nullptr, pi2392, nullptr, nullptr},  // 2504 [13]
    {BUILTIN_FUNCTION, "int activateLOD(int onoff)", nullptr, nullptr, pi2393, nullptr, nullptr},  // 2505 [13]
    {BUILTIN_FUNCTION, "int heightmapSceneDraw(float sx,float sz,vector center,float hx,float hy,int drawclones)", nullptr, nullptr, pi2394, nullptr, nullptr},  // 2506 [13]
    {BUILTIN_FUNCTION, "int fxDrawBubble(vector pos,float scale,vector veclight,vector amb,vector color,float alpha,int nt)", nullptr, nullptr, pi2395, nullptr, nullptr},  // 2507 [15]
    {BUILTIN_FUNCTION, "int fxDrawBubbleXYZ(vector pos,vector scale,vector veclight,vector amb,vector color,float alpha,int nt)", nullptr, nullptr, pi2396, nullptr, nullptr},  // 2508 [15]
    {BUILTIN_FUNCTION, "int fxDrawSmoky(vector pos,vector scale,vector veclight,vector amb,vector color,float alpha,int nt)", nullptr, nullptr, pi2397, nullptr, nullptr},  // 2509 [15]
    {BUILTIN_FUNCTION, "int fxDrawChocWave(vector pos,vector scale,vector rot,vector amb,vector color,float alpha,int nt)", nullptr, nullptr, pi2398, nullptr, nullptr},  // 2510 [15]
    {BUILTIN_FUNCTION, "int renderDrawGlow(int glow,int focus,char *function_name)", nullptr, nullptr, pi2399, nullptr, nullptr},  // 2511 [13]
    {BUILTIN_FUNCTION, "int renderDrawGlowPow2(int glow,int focus,char *function_name)", nullptr, nullptr, pi2400, nullptr, nullptr},  // 2512 [13]
    {BUILTIN_FUNCTION, "int renderDrawGlowSurface(int glow,int focus,int surf)", nullptr, nullptr, pi2401, nullptr, nullptr},  // 2513 [13]
    {BUILTIN_FUNCTION, "int renderDrawGlowSurfacePow2(int glow,int focus,int surf)", nullptr, nullptr, pi2402, nullptr, nullptr},  // 2514 [13]
    {BUILTIN_FUNCTION, "int renderToTexture()", nullptr, nullptr, pi2403, nullptr, nullptr},  // 2515 [13]
    {BUILTIN_FUNCTION, "int renderSettings()", nullptr, nullptr, pi2404, nullptr, nullptr},  // 2516 [13]
    {BUILTIN_FUNCTION, "int renderOffScreenScaleParticles(int onoff)", nullptr, nullptr, pi2405, nullptr, nullptr},  // 2517 [15]
    {BUILTIN_FUNCTION, "int renderScaleParticles(float scale)", nullptr, nullptr, pi2406, nullptr, nullptr},  // 2518 [15]
    {BUILTIN_FUNCTION, "int renderBEGIN()", nullptr, nullptr, pi2407, nullptr, nullptr},  // 2519 [13]
    {BUILTIN_FUNCTION, "int renderEND()", nullptr, nullptr, pi2408, nullptr, nullptr},  // 2520 [13]
    {BUILTIN_FUNCTION, "int renderSkipDraw(int toggle)", nullptr, nullptr, pi2409, nullptr, nullptr},  // 2521 [13]
    {BUILTIN_FUNCTION, "int renderDrawScene(int on)", nullptr, nullptr, pi2410, nullptr, nullptr},  // 2522 [13]
    {BUILTIN_FUNCTION, "int renderDrawSceneShadows(int on,int shd)", nullptr, nullptr, pi2411, nullptr, nullptr},  // 2523 [13]
    {BUILTIN_FUNCTION, "int renderSetReflectionPlane(float a,float b,float c,float d,int cull)", nullptr, nullptr, pi2412, nullptr, nullptr},  // 2524 [13]
    {BUILTIN_FUNCTION, "int renderResetReflectionPlane()", nullptr, nullptr, pi2413, nullptr, nullptr},  // 2525 [13]
    {BUILTIN_FUNCTION, "int renderDrawDaylight(int toggle)", nullptr, nullptr, pi2414, nullptr, nullptr},  // 2526 [13]
    {BUILTIN_FUNCTION, "int renderDrawLights(int toggle)", nullptr, nullptr, pi2415, nullptr, nullptr},  // 2527 [13]
    {BUILTIN_FUNCTION, "int renderDrawDayLightToScreen()", nullptr, nullptr, pi2416, nullptr, nullptr},  // 2528 [13]
    {BUILTIN_FUNCTION, "int renderDrawDayLightVector(vector pos)", nullptr, nullptr, pi2417, nullptr, nullptr},  // 2529 [13]
    {BUILTIN_FUNCTION, "int renderSetReflection(vector P,vector N)", nullptr, nullptr, pi2418, nullptr, nullptr},  // 2530 [13]
    {BUILTIN_FUNCTION, "int renderSetReflectionABCD(float a,float b,float c,float d)", nullptr, nullptr, pi2419, nullptr, nullptr},  // 2531 [13]
    {BUILTIN_FUNCTION, "int renderResetReflection()", nullptr, nullptr, pi2420, nullptr, nullptr},  // 2532 [13]
    {BUILTIN_FUNCTION, "int renderSetReflectionBuiltIn(vector P,vector N)", nullptr, nullptr, pi2421, nullptr, nullptr},  // 2533 [13]
    {BUILTIN_FUNCTION, "int renderSetReflectionBuiltInABCD(float a,float b,float c,float d)", nullptr, nullptr, pi2422, nullptr, nullptr},  // 2534 [13]
    {BUILTIN_FUNCTION, "int renderResetReflectionBuiltIn()", nullptr, nullptr, pi2423, nullptr, nullptr},  // 2535 [13]
    {BUILTIN_FUNCTION, "int drawRenderShadows(vector p,vector color,float att,float range,int stencil,int details,int directionnal)", nullptr, nullptr, pi2424, nullptr, nullptr},  // 2536 [13]
    {BUILTIN_FUNCTION, "int drawRenderShadowsBuiltIn(int light,int stencil,int details)", nullptr, nullptr, pi2425, nullptr, nullptr},  // 2537 [13]
    {BUILTIN_FUNCTION, "int restartEnable(int toggle)", nullptr, nullptr, pi2426, nullptr, nullptr},  // 2538 [21]
    {BUILTIN_FUNCTION, "int SetFrame()", nullptr, nullptr, pi2427, nullptr, nullptr},  // 2539 [13]
    {BUILTIN_FUNCTION, "int setTextureShadowMap(int stage,int NS)", nullptr, nullptr, pi2428, nullptr, nullptr},  // 2540 [13]
    {BUILTIN_FUNCTION, "int setTextureReflection(int stage)", nullptr, nullptr, pi2429, nullptr, nullptr},  // 2541 [13]
    {BUILTIN_FUNCTION, "int toggleDrawClones(int onoff)", nullptr, nullptr, pi2430, nullptr, nullptr},  // 2542 [13]
    {BUILTIN_FUNCTION, "int toggleDrawClonesInShadows(int onoff)", nullptr, nullptr, pi2431, nullptr, nullptr},  // 2543 [13]
    {BUILTIN_FUNCTION, "int toggleDrawClonesInShadowsFourty(int onoff)", nullptr, nullptr, pi2432, nullptr, nullptr},  // 2544 [13]
    {BUILTIN_FUNCTION, "int setTextureFourty(int stage,int NS,int quality)", nullptr, nullptr, pi2433, nullptr, nullptr},  // 2545 [13]
    {BUILTIN_FUNCTION, "int setSecondaryFourty(int NS,int quality,int scale)", nullptr, nullptr, pi2434, nullptr, nullptr},  // 2546 [13]
    {BUILTIN_FUNCTION, "int drawRenderSetMulti(int ns,char * str)", nullptr, nullptr, pi2435, nullptr, nullptr},  // 2547 [13]
    {BUILTIN_FUNCTION, "int drawRenderSetExteriorMulti(int ns,char * name)", nullptr, nullptr, pi2436, nullptr, nullptr},  // 2548 [13]
    {BUILTIN_FUNCTION, "int drawRenderSetLight(int ns,char * str)", nullptr, nullptr, pi2437, nullptr, nullptr},  // 2549 [13]
    {BUILTIN_FUNCTION, "int drawRenderSetRef(int ns,int n,char * str)", nullptr, nullptr, pi2438, nullptr, nullptr},  // 2550 [13]
    {BUILTIN_FUNCTION, "float getDaylightDistance()", nullptr, nullptr, nullptr, pf2439, nullptr},  // 2551 [13]
    {BUILTIN_FUNCTION, "int setDaylightDistance(float d)", nullptr, nullptr, pi2440, nullptr, nullptr},  // 2552 [13]
    {BUILTIN_FUNCTION, "int forceShadowMapDistance(float dist)", nullptr, nullptr, pi2441, nullptr, nullptr},  // 2553 [13]
    {BUILTIN_FUNCTION, "int getLightExterior(vector light)", nullptr, nullptr, pi2442, nullptr, nullptr},  // 2554 [13]
    {BUILTIN_FUNCTION, "int renderDrawShadowMapping(int value)", nullptr, nullptr, pi1198, nullptr, nullptr},  // 2555 [13]
    {BUILTIN_FUNCTION, "int renderDrawShadowMappingInterior(int value)", nullptr, nullptr, pi2443, nullptr, nullptr},  // 2556 [13]
    {BUILTIN_FUNCTION, "int renderDrawShadowMappingDynamic(int value)", nullptr, nullptr, pi2444, nullptr, nullptr},  // 2557 [13]
    {BUILTIN_FUNCTION, "int renderDrawCreateEdgesBuffers()", nullptr, nullptr, pi2445, nullptr, nullptr},  // 2558 [13]
    {BUILTIN_FUNCTION, "int renderDrawDeleteEdgesBuffers()", nullptr, nullptr, pi2446, nullptr, nullptr},  // 2559 [13]
    {BUILTIN_FUNCTION, "int renderDrawInitializeShaders()", nullptr, nullptr, pi2447, nullptr, nullptr},  // 2560 [13]
    {BUILTIN_FUNCTION, "int renderDrawChooseMethodDynamic(int toggle)", nullptr, nullptr, pi2448, nullptr, nullptr},  // 2561 [13]
    {BUILTIN_FUNCTION, "int renderDrawChooseMethodStatic(int toggle)", nullptr, nullptr, pi2449, nullptr, nullptr},  // 2562 [13]
    {BUILTIN_FUNCTION, "int setIterations(int N)", nullptr, nullptr, pi2450, nullptr, nullptr},  // 2563 [21]
    {BUILTIN_FUNCTION, "int setStaticMinValues(float s1,float s2)", nullptr, nullptr, pi2451, nullptr, nullptr},  // 2564 [13]
    {BUILTIN_FUNCTION, "int enableScaleTime(int val)", nullptr, nullptr, pi2452, nullptr, nullptr},  // 2565 [21]
    {BUILTIN_FUNCTION, "int setScaleTimeParams(int val)", nullptr, nullptr, pi2453, nullptr, nullptr},  // 2566 [21]
    {BUILTIN_FUNCTION, "int setEnvParams(float response,float friction)", nullptr, nullptr, pi2454, nullptr, nullptr},  // 2567 [15]
    {BUILTIN_FUNCTION, "int setObjParams(float response,float friction)", nullptr, nullptr, pi2455, nullptr, nullptr},  // 2568 [13]
    {BUILTIN_FUNCTION, "int addObjToEnvPhysic(int wo,int obj)", nullptr, nullptr, pi2456, nullptr, nullptr},  // 2569 [15]
    {BUILTIN_FUNCTION, "int addWorldToEnvPhysic(int wo,int obj)", nullptr, nullptr, pi2457, nullptr, nullptr},  // 2570 [15]
    {BUILTIN_FUNCTION, "int addAddedToEnvPhysic(int wo,int add)", nullptr, nullptr, pi2458, nullptr, nullptr},  // 2571 [15]
    {BUILTIN_FUNCTION, "int addAddedImpostorsToEnvPhysic(int wo,int add)", nullptr, nullptr, pi2459, nullptr, nullptr},  // 2572 [15]
    {BUILTIN_FUNCTION, "int addSecondaryAddedToEnvPhysic(int wo,int scn,int as,int add)", nullptr, nullptr, pi2460, nullptr, nullptr},  // 2573 [13]
    {BUILTIN_FUNCTION, "int addWaterAddedToEnvPhysic(int wo,int add,float visco)", nullptr, nullptr, pi2461, nullptr, nullptr},  // 2574 [15]
    {BUILTIN_FUNCTION, "int addWaterVoxelToEnvPhysic(int wo,float visco)", nullptr, nullptr, pi2462, nullptr, nullptr},  // 2575 [15]
    {BUILTIN_FUNCTION, "int addWaterVoxelDirectToEnvPhysic(int wo,float visco)", nullptr, nullptr, pi2463, nullptr, nullptr},  // 2576 [15]
    {BUILTIN_FUNCTION, "int addCloneToEnvPhysic(int wo,int clone)", nullptr, nullptr, pi2464, nullptr, nullptr},  // 2577 [15]
    {BUILTIN_FUNCTION, "int createEnvPhysicVoid(int wo)", nullptr, nullptr, pi2465, nullptr, nullptr},  // 2578 [15]
    {BUILTIN_FUNCTION, "int isAnyParticlesCollidingMesh(int env,int mesh,vector mini,vector maxi)", nullptr, nullptr, pi2466, nullptr, nullptr},  // 2579 [15]
    {BUILTIN_FUNCTION, "int getAddedIndexCollisionMesh(int add)", nullptr, nullptr, pi2467, nullptr, nullptr},  // 2580 [15]
    {BUILTIN_FUNCTION, "int loadEnvironment(char *filename)", nullptr, nullptr, pi2468, nullptr, nullptr},  // 2581 [13]
    {BUILTIN_FUNCTION, "int restoreEnvironment(char *filename)", nullptr, nullptr, pi2469, nullptr, nullptr},  // 2582 [13]
    {BUILTIN_FUNCTION, "int setEnvironmentImage(int img)", nullptr, nullptr, pi2470, nullptr, nullptr},  // 2583 [13]
    {BUILTIN_FUNCTION, "int loadOGG(char *fname,int loop)", nullptr, nullptr, pi2471, nullptr, nullptr},  // 2584 [21]
    {BUILTIN_FUNCTION, "int stopOGG()", nullptr, nullptr, pi2472, nullptr, nullptr},  // 2585 [21]
    {BUILTIN_FUNCTION, "int volumeOGG(float v)", nullptr, nullptr, pi2473, nullptr, nullptr},  // 2586 [21]
    {BUILTIN_FUNCTION, "int loadSound(int n,char *fname)", nullptr, nullptr, pi2474, nullptr, nullptr},  // 2587 [21]
    {BUILTIN_FUNCTION, "int freeSound(int n)", nullptr, nullptr, pi2475, nullptr, nullptr},  // 2588 [21]
    {BUILTIN_FUNCTION, "int freeAllSounds()", nullptr, nullptr, pi2476, nullptr, nullptr},  // 2589 [21]
    {BUILTIN_FUNCTION, "int playSound(int n,int loop)", nullptr, nullptr, pi2477, nullptr, nullptr},  // 2590 [21]
    {BUILTIN_FUNCTION, "int isPlayingSound(int n)", nullptr, nullptr, pi2478, nullptr, nullptr},  // 2591 [21]
    {BUILTIN_FUNCTION, "int stopSound(int n)", nullptr, nullptr, pi2479, nullptr, nullptr},  // 2592 [21]
    {BUILTIN_FUNCTION, "int setVolumeSound(int n,float vol)", nullptr, nullptr, pi2480, nullptr, nullptr},  // 2593 [21]
    {BUILTIN_FUNCTION, "int setPanSound(int n,float pan)", nullptr, nullptr, pi2481, nullptr, nullptr},  // 2594 [21]
    {BUILTIN_FUNCTION, "int set3DSound(int num,vector pos,float vol)", nullptr, nullptr, pi2482, nullptr, nullptr},  // 2595 [21]
    {BUILTIN_FUNCTION, "int setSilencePlages(float seuil,float plage)", nullptr, nullptr, pi2483, nullptr, nullptr},  // 2596 [21]
    {BUILTIN_FUNCTION, "int setSilencePlagesInterval(int c,int tag,int a,int b)", nullptr, nullptr, pi2484, nullptr, nullptr},  // 2597 [21]
    {BUILTIN_FUNCTION, "int getNumPlages(int c)", nullptr, nullptr, pi2485, nullptr, nullptr},  // 2598 [21]
    {BUILTIN_FUNCTION, "int loadWavMemory(int c,char * filename,int silent)", nullptr, nullptr, pi2486, nullptr, nullptr},  // 2599 [21]
    {BUILTIN_FUNCTION, "int freeWavMemory(int c)", nullptr, nullptr, pi2487, nullptr, nullptr},  // 2600 [21]
    {BUILTIN_FUNCTION, "int composeSound(int n,int c,int silent,char * stab)", nullptr, nullptr, pi2488, nullptr, nullptr},  // 2601 [21]
    {BUILTIN_FUNCTION, "int composeSoundFactor(int n,int c,int silent,char * stab,float mul)", nullptr, nullptr, pi2489, nullptr, nullptr},  // 2602 [21]
    {BUILTIN_FUNCTION, "int initSound()", nullptr, nullptr, pi2490, nullptr, nullptr},  // 2603 [21]
    {BUILTIN_FUNCTION, "int killSound()", nullptr, nullptr, pi2491, nullptr, nullptr},  // 2604 [21]
    {BUILTIN_FUNCTION, "int initMusicPlayer()", nullptr, nullptr, pi2492, nullptr, nullptr},  // 2605 [21]
    {BUILTIN_FUNCTION, "int killMusicPlayer()", nullptr, nullptr, pi2493, nullptr, nullptr},  // 2606 [21]
    {BUILTIN_FUNCTION, "int loadMusic(int n,char *fname)", nullptr, nullptr, pi2494, nullptr, nullptr},  // 2607 [21]
    {BUILTIN_FUNCTION, "int playMusic(int n)", nullptr, nullptr, pi2495, nullptr, nullptr},  // 2608 [21]
    {BUILTIN_FUNCTION, "int setMusicVolume(float vol)", nullptr, nullptr, pi2496, nullptr, nullptr},  // 2609 [21]
    {BUILTIN_FUNCTION, "int createSampleMusic(int n,char *fname,int pattern,int seconds)", nullptr, nullptr, pi2497, nullptr, nullptr},  // 2610 [21]
    {BUILTIN_FUNCTION, "int createSampleMusicInterval(int n,char *fname,int pattern,int seconds)", nullptr, nullptr, pi2498, nullptr, nullptr},  // 2611 [21]
    {BUILTIN_FUNCTION, "int createSound(int n,char *varname,int len)", nullptr, nullptr, pi2499, nullptr, nullptr},  // 2612 [21]
    {BUILTIN_FUNCTION, "int getMusicNumberSamples()", nullptr, nullptr, pi2500, nullptr, nullptr},  // 2613 [21]
    {BUILTIN_FUNCTION, "int getMusicSampleString(int ns,char * str)", nullptr, nullptr, pi2501, nullptr, nullptr},  // 2614 [21]
    {BUILTIN_FUNCTION, "int getMusicPattern()", nullptr, nullptr, pi92, nullptr, nullptr},  // 2615 [21]
    {BUILTIN_FUNCTION, "int getMusicRow()", nullptr, nullptr, pi93, nullptr, nullptr},  // 2616 [21]
    {BUILTIN_FUNCTION, "int getMusicVoices()", nullptr, nullptr, pi2502, nullptr, nullptr},  // 2617 [21]
    {BUILTIN_FUNCTION, "int getMusicSampleAt(int voice,int pattern,int row)", nullptr, nullptr, pi2503, nullptr, nullptr},  // 2618 [21]
    {BUILTIN_FUNCTION, "int getMusicNoteAt(int voice,int pattern,int row)", nullptr, nullptr, pi2504, nullptr, nullptr},  // 2619 [21]
    {BUILTIN_FUNCTION, "int getMusicNotePeriodAt(int voice,int pattern,int row)", nullptr, nullptr, pi2505, nullptr, nullptr},  // 2620 [21]
    {BUILTIN_FUNCTION, "int getMusicEffectAt(int voice,int pattern,int row)", nullptr, nullptr, pi2506, nullptr, nullptr},  // 2621 [21]
    {BUILTIN_FUNCTION, "int getMusicEffectParamAt(int voice,int pattern,int row)", nullptr, nullptr, pi2507, nullptr, nullptr},  // 2622 [21]
    {BUILTIN_FUNCTION, "int getMusicVolumAt(int voice,int pattern,int row)", nullptr, nullptr, pi2508, nullptr, nullptr},  // 2623 [21]
    {BUILTIN_FUNCTION, "int setEnvTransformationWO(int env,int wo)", nullptr, nullptr, pi2509, nullptr, nullptr},  // 2624 [15]
    {BUILTIN_FUNCTION, "int setEnvPosition(int env,float x,float y,float z)", nullptr, nullptr, pi2510, nullptr, nullptr},  // 2625 [15]
    {BUILTIN_FUNCTION, "int setEnvRotation(int env,float x,float y,float z)", nullptr, nullptr, pi2511, nullptr, nullptr},  // 2626 [15]
    {BUILTIN_FUNCTION, "int setEnvWOPosition(int env,int wo,float x,float y,float z)", nullptr, nullptr, pi2512, nullptr, nullptr},  // 2627 [15]
    {BUILTIN_FUNCTION, "int setEnvWORotation(int env,int wo,float x,float y,float z)", nullptr, nullptr, pi2513, nullptr, nullptr},  // 2628 [15]
    {BUILTIN_FUNCTION, "int setEnvAddPosition(int env,int add,float x,float y,float z)", nullptr, nullptr, pi2514, nullptr, nullptr},  // 2629 [15]
    {BUILTIN_FUNCTION, "int setEnvAddRotation(int env,int add,float x,float y,float z)", nullptr, nullptr, pi2515, nullptr, nullptr},  // 2630 [15]
    {BUILTIN_FUNCTION, "int addedCloserCoo(float x,float y,float z)", nullptr, nullptr, pi2516, nullptr, nullptr},  // 2631 [13]
    {BUILTIN_FUNCTION, "int testMouse(int x,int y,int R)", nullptr, nullptr, pi2517, nullptr, nullptr},  // 2632 [21]
    {BUILTIN_FUNCTION, "int fixMouse(int x,int y)", nullptr, nullptr, pi2518, nullptr, nullptr},  // 2633 [21]
    {BUILTIN_FUNCTION, "float xProj(float x,float y,float z)", nullptr, nullptr, nullptr, pf2519, nullptr},  // 2634 [13]
    {BUILTIN_FUNCTION, "float yProj(float x,float y,float z)", nullptr, nullptr, nullptr, pf2520, nullptr},  // 2635 [13]
    {BUILTIN_FUNCTION, "float distanceToAdded(int wo,float x,float y,float z)", nullptr, nullptr, nullptr, pf2521, nullptr},  // 2636 [13]
    {BUILTIN_FUNCTION, "float distanceAddedToAdded(int ad1,int ad2)", nullptr, nullptr, nullptr, pf2522, nullptr},  // 2637 [13]
    {BUILTIN_FUNCTION, "int getPositionAdded1(int nobj,vector v)", nullptr, nullptr, pi2523, nullptr, nullptr},  // 2638 [13]
    {BUILTIN_FUNCTION, "int getPositionAdded2(int nobj,vector v)", nullptr, nullptr, pi2524, nullptr, nullptr},  // 2639 [13]
    {BUILTIN_FUNCTION, "int getPositionAdded3(int nobj,vector v)", nullptr, nullptr, pi2525, nullptr, nullptr},  // 2640 [13]
    {BUILTIN_FUNCTION, "int getPositionAdded4(int nobj,vector v)", nullptr, nullptr, pi2526, nullptr, nullptr},  // 2641 [13]
    {BUILTIN_FUNCTION, "int getRotationAdded1(int nobj,vector v)", nullptr, nullptr, pi2527, nullptr, nullptr},  // 2642 [13]
    {BUILTIN_FUNCTION, "int getRotationAdded2(int nobj,vector v)", nullptr, nullptr, pi2528, nullptr, nullptr},  // 2643 [13]
    {BUILTIN_FUNCTION, "int getRotationAdded3(int nobj,vector v)", nullptr, nullptr, pi2529, nullptr, nullptr},  // 2644 [13]
    {BUILTIN_FUNCTION, "int getRotationAdded4(int nobj,vector v)", nullptr, nullptr, pi2530, nullptr, nullptr},  // 2645 [13]
    {BUILTIN_FUNCTION, "int getScalingAdded1(int nobj,vector v)", nullptr, nullptr, pi2531, nullptr, nullptr},  // 2646 [13]
    {BUILTIN_FUNCTION, "int getScalingAdded2(int nobj,vector v)", nullptr, nullptr, pi2532, nullptr, nullptr},  // 2647 [13]
    {BUILTIN_FUNCTION, "int getScalingAdded3(int nobj,vector v)", nullptr, nullptr, pi2533, nullptr, nullptr},  // 2648 [13]
    {BUILTIN_FUNCTION, "int getScalingAdded4(int nobj,vector v)", nullptr, nullptr, pi2534, nullptr, nullptr},  // 2649 [13]
    {BUILTIN_FUNCTION, "int setTextureScene(int scn)", nullptr, nullptr, pi2535, nullptr, nullptr},  // 2650 [13]
    {BUILTIN_FUNCTION, "int freeRessourceTexture(int nt)", nullptr, nullptr, pi2536, nullptr, nullptr},  // 2651 [13]
    {BUILTIN_FUNCTION, "int resizeTexture(int nt,int w,int h)", nullptr, nullptr, pi2537, nullptr, nullptr},  // 2652 [13]
    {BUILTIN_FUNCTION, "int peekBump(int nt,int x,int y)", nullptr, nullptr, pi2538, nullptr, nullptr},  // 2653 [13]
    {BUILTIN_FUNCTION, "int peekR(int nt,int x,int y)", nullptr, nullptr, pi2539, nullptr, nullptr},  // 2654 [13]
    {BUILTIN_FUNCTION, "int peekG(int nt,int x,int y)", nullptr, nullptr, pi2540, nullptr, nullptr},  // 2655 [13]
    {BUILTIN_FUNCTION, "int peekB(int nt,int x,int y)", nullptr, nullptr, pi2541, nullptr, nullptr},  // 2656 [13]
    {BUILTIN_FUNCTION, "int peekA(int nt,int x,int y)", nullptr, nullptr, pi2542, nullptr, nullptr},  // 2657 [13]
    {BUILTIN_FUNCTION, "int pokeBump(int nt,int x,int y,int value)", nullptr, nullptr, pi2543, nullptr, nullptr},  // 2658 [13]
    {BUILTIN_FUNCTION, "int pokeR(int nt,int x,int y,int value)", nullptr, nullptr, pi2544, nullptr, nullptr},  // 2659 [13]
    {BUILTIN_FUNCTION, "int pokeG(int nt,int x,int y,int value)", nullptr, nullptr, pi2545, nullptr, nullptr},  // 2660 [13]
    {BUILTIN_FUNCTION, "int pokeB(int nt,int x,int y,int value)", nullptr, nullptr, pi2546, nullptr, nullptr},  // 2661 [13]
    {BUILTIN_FUNCTION, "int pokeA(int nt,int x,int y,int value)", nullptr, nullptr, pi2547, nullptr, nullptr},  // 2662 [13]
    {BUILTIN_FUNCTION, "int pokeRGBA(int nt,int x,int y,int R,int G,int B,int A)", nullptr, nullptr, pi2548, nullptr, nullptr},  // 2663 [13]
    {BUILTIN_FUNCTION, "int pokeRGB(int nt,int x,int y,int R,int G,int B)", nullptr, nullptr, pi2549, nullptr, nullptr},  // 2664 [13]
    {BUILTIN_FUNCTION, "int updateTextureWith(int nt)", nullptr, nullptr, pi2550, nullptr, nullptr},  // 2665 [13]
    {BUILTIN_FUNCTION, "int updateBumpWith(int nt)", nullptr, nullptr, pi2551, nullptr, nullptr},  // 2666 [13]
    {BUILTIN_FUNCTION, "int isTextureUsed(int nt)", nullptr, nullptr, pi2552, nullptr, nullptr},  // 2667 [13]
    {BUILTIN_FUNCTION, "int getTextureX(int nt)", nullptr, nullptr, pi2553, nullptr, nullptr},  // 2668 [13]
    {BUILTIN_FUNCTION, "int getTextureY(int nt)", nullptr, nullptr, pi2554, nullptr, nullptr},  // 2669 [13]
    {BUILTIN_FUNCTION, "int getTextureWidth(int nt)", nullptr, nullptr, pi2555, nullptr, nullptr},  // 2670 [13]
    {BUILTIN_FUNCTION, "int getTextureHeight(int nt)", nullptr, nullptr, pi2556, nullptr, nullptr},  // 2671 [13]
    {BUILTIN_FUNCTION, "int isBumpUsed(int nt)", nullptr, nullptr, pi2557, nullptr, nullptr},  // 2672 [13]
    {BUILTIN_FUNCTION, "int getBumpX(int nt)", nullptr, nullptr, pi2558, nullptr, nullptr},  // 2673 [13]
    {BUILTIN_FUNCTION, "int getBumpY(int nt)", nullptr, nullptr, pi2559, nullptr, nullptr},  // 2674 [13]
    {BUILTIN_FUNCTION, "int floodTexture(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2560, nullptr, nullptr},  // 2675 [15]
    {BUILTIN_FUNCTION, "int floodBump(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2561, nullptr, nullptr},  // 2676 [15]
    {BUILTIN_FUNCTION, "int floodTextureImage(int nt,int img)", nullptr, nullptr, pi2562, nullptr, nullptr},  // 2677 [15]
    {BUILTIN_FUNCTION, "int floodBumpImage(int nt,int img)", nullptr, nullptr, pi2563, nullptr, nullptr},  // 2678 [15]
    {BUILTIN_FUNCTION, "int initTexture(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2564, nullptr, nullptr},  // 2679 [13]
    {BUILTIN_FUNCTION, "int initBump(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2565, nullptr, nullptr},  // 2680 [13]
    {BUILTIN_FUNCTION, "int getDataTexture(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2566, nullptr, nullptr},  // 2681 [13]
    {BUILTIN_FUNCTION, "int getDataBump(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2567, nullptr, nullptr},  // 2682 [13]
    {BUILTIN_FUNCTION, "int setDataTexture(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2568, nullptr, nullptr},  // 2683 [13]
    {BUILTIN_FUNCTION, "int setDataBump(int nt,char * ptr,int w,int h)", nullptr, nullptr, pi2569, nullptr, nullptr},  // 2684 [13]
    {BUILTIN_FUNCTION, "int freeTexture(int nt)", nullptr, nullptr, pi2570, nullptr, nullptr},  // 2685 [13]
    {BUILTIN_FUNCTION, "int freeBump(int nt)", nullptr, nullptr, pi2571, nullptr, nullptr},  // 2686 [13]
    {BUILTIN_FUNCTION, "int initLIBTexture(int nt,char * _ptr,int w,int h)", nullptr, nullptr, pi2572, nullptr, nullptr},  // 2687 [13]
    {BUILTIN_FUNCTION, "int initLIBTextureNoMipmap(int nt,char * _ptr,int w,int h)", nullptr, nullptr, pi2573, nullptr, nullptr},  // 2688 [13]
    {BUILTIN_FUNCTION, "int killLIBTexture(int nt)", nullptr, nullptr, pi2574, nullptr, nullptr},  // 2689 [13]
    {BUILTIN_FUNCTION, "int updateLIBTexture(int nt,char * _ptr,int w,int h)", nullptr, nullptr, pi2572, nullptr, nullptr},  // 2690 [13]
    {BUILTIN_FUNCTION, "int initWindowing(int nt,float scale,char *namefont)", nullptr, nullptr, pi2575, nullptr, nullptr},  // 2691 [21]
    {BUILTIN_FUNCTION, "int textureWindowing(int nt)", nullptr, nullptr, pi2576, nullptr, nullptr},  // 2692 [21]
    {BUILTIN_FUNCTION, "int textureWindowingButton(int nt)", nullptr, nullptr, pi2577, nullptr, nullptr},  // 2693 [21]
    {BUILTIN_FUNCTION, "int quadLinesWindowing(int onoff)", nullptr, nullptr, pi2578, nullptr, nullptr},  // 2694 [21]
    {BUILTIN_FUNCTION, "int quadLinesBlackWindowing(int onoff)", nullptr, nullptr, pi2579, nullptr, nullptr},  // 2695 [21]
    {BUILTIN_FUNCTION, "int quadLinesReliefWindowing(int size)", nullptr, nullptr, pi2580, nullptr, nullptr},  // 2696 [21]
    {BUILTIN_FUNCTION, "int colorWindowing(int tag,float r,float g,float b)", nullptr, nullptr, pi2581, nullptr, nullptr},  // 2697 [21]
    {BUILTIN_FUNCTION, "int killWindowing()", nullptr, nullptr, pi2582, nullptr, nullptr},  // 2698 [21]
    {BUILTIN_FUNCTION, "int refreshWindowing()", nullptr, nullptr, pi2583, nullptr, nullptr},  // 2699 [21]
    {BUILTIN_FUNCTION, "int drawAndManageWindowing()", nullptr, nullptr, pi2584, nullptr, nullptr},  // 2700 [21]
    {BUILTIN_FUNCTION, "int refreshContextual(int menu)", nullptr, nullptr, pi2585, nullptr, nullptr},  // 2701 [21]
    {BUILTIN_FUNCTION, "int setEvent(int dlg,int id,char * func)", nullptr, nullptr, pi2586, nullptr, nullptr},  // 2702 [21]
    {BUILTIN_FUNCTION, "int setEventMenu(int menu,int id,char * func)", nullptr, nullptr, pi2587, nullptr, nullptr},  // 2703 [21]
    {BUILTIN_FUNCTION, "int setEventMenuContextual(int menu,int id,char * func)", nullptr, nullptr, pi2588, nullptr, nullptr},  // 2704 [21]
    {BUILTIN_FUNCTION, "int resetEvents()", nullptr, nullptr, pi2589, nullptr, nullptr},  // 2705 [21]
    {BUILTIN_FUNCTION, "int resetEventsMenus()", nullptr, nullptr, pi2590, nullptr, nullptr},  // 2706 [21]
    {BUILTIN_FUNCTION, "int resetEventsMenusContextuals()", nullptr, nullptr, pi2591, nullptr, nullptr},  // 2707 [21]
    {BUILTIN_FUNCTION, "int resetEventsToolbar()", nullptr, nullptr, pi2592, nullptr, nullptr},  // 2708 [21]
    {BUILTIN_FUNCTION, "int freeMenu(int menu)", nullptr, nullptr, pi2593, nullptr, nullptr},  // 2709 [21]
    {BUILTIN_FUNCTION, "int freeMenuBar(int menubar)", nullptr, nullptr, pi2594, nullptr, nullptr},  // 2710 [21]
    {BUILTIN_FUNCTION, "int freeDialog(int dlg)", nullptr, nullptr, pi2595, nullptr, nullptr},  // 2711 [21]
    {BUILTIN_FUNCTION, "int freeAllDialog()", nullptr, nullptr, pi2596, nullptr, nullptr},  // 2712 [21]
    {BUILTIN_FUNCTION, "int freeAllMenus()", nullptr, nullptr, pi2597, nullptr, nullptr},  // 2713 [21]
    {BUILTIN_FUNCTION, "int freeAllMenuBars()", nullptr, nullptr, pi2598, nullptr, nullptr},  // 2714 [21]
    {BUILTIN_FUNCTION, "int newMenu()", nullptr, nullptr, pi2599, nullptr, nullptr},  // 2715 [21]
    {BUILTIN_FUNCTION, "int newMenuBar()", nullptr, nullptr, pi2600, nullptr, nullptr},  // 2716 [21]
    {BUILTIN_FUNCTION, "int hideMenu(int menu)", nullptr, nullptr, pi2601, nullptr, nullptr},  // 2717 [21]
    {BUILTIN_FUNCTION, "int hideMenuBar(int menu)", nullptr, nullptr, pi2602, nullptr, nullptr},  // 2718 [21]
    {BUILTIN_FUNCTION, "int menuAppend(int menu,int id,char * txt,int enable)", nullptr, nullptr, pi2603, nullptr, nullptr},  // 2719 [21]
    {BUILTIN_FUNCTION, "int menuAppendSubMenu(int menu,int sub,char * txt)", nullptr, nullptr, pi2604, nullptr, nullptr},  // 2720 [21]
    {BUILTIN_FUNCTION, "int menuBarAppend(int menu,int id,char * txt)", nullptr, nullptr, pi2605, nullptr, nullptr},  // 2721 [21]
    {BUILTIN_FUNCTION, "int menuBarAppendSubMenu(int menu,int sub,char* txt)", nullptr, nullptr, pi2606, nullptr, nullptr},  // 2722 [21]
    {BUILTIN_FUNCTION, "int menuAppendFonts(int menu,int contextual,char * func)", nullptr, nullptr, pi2607, nullptr, nullptr},  // 2723 [21]
    {BUILTIN_FUNCTION, "int readPathFontSelected(int id,char * filename)", nullptr, nullptr, pi2608, nullptr, nullptr},  // 2724 [21]
    {BUILTIN_FUNCTION, "int readNameFontSelected(int id,char * filename)", nullptr, nullptr, pi2609, nullptr, nullptr},  // 2725 [21]
    {BUILTIN_FUNCTION, "int freeToolbar()", nullptr, nullptr, pi2610, nullptr, nullptr},  // 2726 [21]
    {BUILTIN_FUNCTION, "int newToolbar(char * pngfile,int w,int h,int drawx,int drawy)", nullptr, nullptr, pi2611, nullptr, nullptr},  // 2727 [21]
    {BUILTIN_FUNCTION, "int setTool(int id,int style)", nullptr, nullptr, pi2612, nullptr, nullptr},  // 2728 [21]
    {BUILTIN_FUNCTION, "int enableTool(int id,int value)", nullptr, nullptr, pi2613, nullptr, nullptr},  // 2729 [21]
    {BUILTIN_FUNCTION, "int toggleTool(int id,int value)", nullptr, nullptr, pi2614, nullptr, nullptr},  // 2730 [21]
    {BUILTIN_FUNCTION, "int isToolEnabled(int id)", nullptr, nullptr, pi2615, nullptr, nullptr},  // 2731 [21]
    {BUILTIN_FUNCTION, "int isToolChecked(int id)", nullptr, nullptr, pi2616, nullptr, nullptr},  // 2732 [21]
    {BUILTIN_FUNCTION, "int functionToolbar(char *sfn)", nullptr, nullptr, pi2617, nullptr, nullptr},  // 2733 [21]
    {BUILTIN_FUNCTION, "int newDialog(char * name,int x,int y,int w,int h)", nullptr, nullptr, pi2618, nullptr, nullptr},  // 2734 [21]
    {BUILTIN_FUNCTION, "int newMessageBox(char * title,char * message)", nullptr, nullptr, nullptr, nullptr, pc2619},  // 2735 [21]
    {BUILTIN_FUNCTION, "int MessageBoxHandlingEvents()", nullptr, nullptr, pi2620, nullptr, nullptr},  // 2736 [21]
    {BUILTIN_FUNCTION, "int MessageBoxActive()", nullptr, nullptr, pi2621, nullptr, nullptr},  // 2737 [21]
    {BUILTIN_FUNCTION, "int centerDialog(int dlg)", nullptr, nullptr, pi2622, nullptr, nullptr},  // 2738 [21]
    {BUILTIN_FUNCTION, "int scaleDialog(int dlg,float scale)", nullptr, nullptr, pi2623, nullptr, nullptr},  // 2739 [21]
    {BUILTIN_FUNCTION, "int setDialogXY(int dlg,int x,int y)", nullptr, nullptr, pi2624, nullptr, nullptr},  // 2740 [21]
    {BUILTIN_FUNCTION, "int setDialogWH(int dlg,int w,int h)", nullptr, nullptr, pi2625, nullptr, nullptr},  // 2741 [21]
    {BUILTIN_FUNCTION, "int getDialogX(int dlg)", nullptr, nullptr, pi2626, nullptr, nullptr},  // 2742 [21]
    {BUILTIN_FUNCTION, "int getDialogY(int dlg)", nullptr, nullptr, pi2627, nullptr, nullptr},  // 2743 [21]
    {BUILTIN_FUNCTION, "int getDialogW(int dlg)", nullptr, nullptr, pi2628, nullptr, nullptr},  // 2744 [21]
    {BUILTIN_FUNCTION, "int getDialogH(int dlg)", nullptr, nullptr, pi2629, nullptr, nullptr},  // 2745 [21]
    {BUILTIN_FUNCTION, "int setItemXY(int dlg,int item,int x,int y)", nullptr, nullptr, pi2630, nullptr, nullptr},  // 2746 [21]
    {BUILTIN_FUNCTION, "int setItemWH(int dlg,int item,int w,int h)", nullptr, nullptr, pi2631, nullptr, nullptr},  // 2747 [21]
    {BUILTIN_FUNCTION, "int getItemX(int dlg,int item)", nullptr, nullptr, pi2632, nullptr, nullptr},  // 2748 [21]
    {BUILTIN_FUNCTION, "int getItemY(int dlg,int item)", nullptr, nullptr, pi2633, nullptr, nullptr},  // 2749 [21]
    {BUILTIN_FUNCTION, "int getItemW(int dlg,int item)", nullptr, nullptr, pi2634, nullptr, nullptr},  // 2750 [21]
    {BUILTIN_FUNCTION, "int getItemH(int dlg,int item)", nullptr, nullptr, pi2635, nullptr, nullptr},  // 2751 [21]
    {BUILTIN_FUNCTION, "int newStaticText(int dlg,char * txt,int x,int y,int w,int h)", nullptr, nullptr, pi2636, nullptr, nullptr},  // 2752 [21]
    {BUILTIN_FUNCTION, "int setLabel(int dlg,int item,char * txt)", nullptr, nullptr, pi2637, nullptr, nullptr},  // 2753 [21]
    {BUILTIN_FUNCTION, "int newStaticBox(int dlg,char * txt,int x,int y,int w,int h)", nullptr, nullptr, pi2638, nullptr, nullptr},  // 2754 [21]
    {BUILTIN_FUNCTION, "int newButton(int dlg,int id,char * txt,int x,int y,int w,int h)", nullptr, nullptr, pi2639, nullptr, nullptr},  // 2755 [21]
    {BUILTIN_FUNCTION, "int newTextCtrl(int dlg,int id,char * txt,int multi,int x,int y,int w,int h)", nullptr, nullptr, pi2640, nullptr, nullptr},  // 2756 [21]
    {BUILTIN_FUNCTION, "int getTextCtrlString(int dlg,int item,char *str)", nullptr, nullptr, pi2641, nullptr, nullptr},  // 2757 [21]
    {BUILTIN_FUNCTION, "int setTextCtrlString(int dlg,int item,char *str)", nullptr, nullptr, pi2642, nullptr, nullptr},  // 2758 [21]
    {BUILTIN_FUNCTION, "int addTextCtrlString(int dlg,int item,char *str)", nullptr, nullptr, pi2643, nullptr, nullptr},  // 2759 [21]
    {BUILTIN_FUNCTION, "int resetTextCtrl(int dlg,int item)", nullptr, nullptr, pi2644, nullptr, nullptr},  // 2760 [21]
    {BUILTIN_FUNCTION, "int newCheckBox(int dlg,int id,char * txt,int x,int y,int w,int h)", nullptr, nullptr, pi2645, nullptr, nullptr},  // 2761 [21]
    {BUILTIN_FUNCTION, "int setCheckBoxState(int dlg,int item,int value)", nullptr, nullptr, pi2646, nullptr, nullptr},  // 2762 [21]
    {BUILTIN_FUNCTION, "int getCheckBoxState(int dlg,int item)", nullptr, nullptr, pi2647, nullptr, nullptr},  // 2763 [21]
    {BUILTIN_FUNCTION, "int newBitmap(int dlg,int x,int y,int w,int h)", nullptr, nullptr, pi2648, nullptr, nullptr},  // 2764 [21]
    {BUILTIN_FUNCTION, "int getBitmapRelativeX(int dlg,int item)", nullptr, nullptr, pi2649, nullptr, nullptr},  // 2765 [13]
    {BUILTIN_FUNCTION, "int getBitmapRelativeY(int dlg,int item)", nullptr, nullptr, pi2650, nullptr, nullptr},  // 2766 [13]
    {BUILTIN_FUNCTION, "float getBitmapRelativeFloatX(int dlg,int item)", nullptr, nullptr, nullptr, pf2651, nullptr},  // 2767 [13]
    {BUILTIN_FUNCTION, "float getBitmapRelativeFloatY(int dlg,int item)", nullptr, nullptr, nullptr, pf2652, nullptr},  // 2768 [13]
    {BUILTIN_FUNCTION, "int setBitmapSecondary(int dlg,int item,int nt)", nullptr, nullptr, pi2653, nullptr, nullptr},  // 2769 [21]
    {BUILTIN_FUNCTION, "int setBitmapImage(int dlg,int item,char * rawname,int w,int h)", nullptr, nullptr, pi2654, nullptr, nullptr},  // 2770 [21]
    {BUILTIN_FUNCTION, "int setBitmapTexture(int dlg,int item,int nt)", nullptr, nullptr, pi2655, nullptr, nullptr},  // 2771 [21]
    {BUILTIN_FUNCTION, "int setBitmapBump(int dlg,int item,int nt)", nullptr, nullptr, pi2656, nullptr, nullptr},  // 2772 [21]
    {BUILTIN_FUNCTION, "int setBitmapFile(int dlg,int item,char *filename)", nullptr, nullptr, pi2657, nullptr, nullptr},  // 2773 [21]
    {BUILTIN_FUNCTION, "int newSlider(int dlg,int id,int value,int a,int b,int x,int y,int w,int h)", nullptr, nullptr, pi2658, nullptr, nullptr},  // 2774 [21]
    {BUILTIN_FUNCTION, "int setSliderValue(int dlg,int item,int value)", nullptr, nullptr, pi2659, nullptr, nullptr},  // 2775 [21]
    {BUILTIN_FUNCTION, "int getSliderValue(int dlg,int item)", nullptr, nullptr, pi2660, nullptr, nullptr},  // 2776 [21]
    {BUILTIN_FUNCTION, "int newGauge(int dlg,int id,int range,int x,int y,int w,int h)", nullptr, nullptr, pi2661, nullptr, nullptr},  // 2777 [21]
    {BUILTIN_FUNCTION, "int setGaugeValue(int dlg,int item,int value)", nullptr, nullptr, pi2662, nullptr, nullptr},  // 2778 [21]
    {BUILTIN_FUNCTION, "int getGaugeValue(int dlg,int item)", nullptr, nullptr, pi2663, nullptr, nullptr},  // 2779 [21]
    {BUILTIN_FUNCTION, "int getGaugeRange(int dlg,int item)", nullptr, nullptr, pi2664, nullptr, nullptr},  // 2780 [21]
    {BUILTIN_FUNCTION, "int newFileCtrl(int dlg,int id,int multi,int x,int y,int w,int h)", nullptr, nullptr, pi2665, nullptr, nullptr},  // 2781 [21]
    {BUILTIN_FUNCTION, "int setWildCard(int dlg,int item,char * str)", nullptr, nullptr, pi2666, nullptr, nullptr},  // 2782 [13]
    {BUILTIN_FUNCTION, "int setDirectory(int dlg,int item,char * str)", nullptr, nullptr, pi2667, nullptr, nullptr},  // 2783 [21]
    {BUILTIN_FUNCTION, "int setDirectoryModels(int dlg,int item)", nullptr, nullptr, pi2668, nullptr, nullptr},  // 2784 [21]
    {BUILTIN_FUNCTION, "int setDirectoryTextures(int dlg,int item)", nullptr, nullptr, pi2669, nullptr, nullptr},  // 2785 [21]
    {BUILTIN_FUNCTION, "int setDirectoryYUB(int dlg,int item)", nullptr, nullptr, pi2670, nullptr, nullptr},  // 2786 [21]
    {BUILTIN_FUNCTION, "int getDirectory(int dlg,int item,char * str)", nullptr, nullptr, pi2671, nullptr, nullptr},  // 2787 [21]
    {BUILTIN_FUNCTION, "int getFilename(int dlg,int item,char * str)", nullptr, nullptr, pi2672, nullptr, nullptr},  // 2788 [21]
    {BUILTIN_FUNCTION, "int getFileCtrlNumber(int dlg,int item)", nullptr, nullptr, pi2673, nullptr, nullptr},  // 2789 [21]
    {BUILTIN_FUNCTION, "int getFileCtrlItem(int dlg,int item,int n,char * str)", nullptr, nullptr, pi2674, nullptr, nullptr},  // 2790 [21]
    {BUILTIN_FUNCTION, "int newListBox(int dlg,int id,int multi,int x,int y,int w,int h)", nullptr, nullptr, pi2675, nullptr, nullptr},  // 2791 [21]
    {BUILTIN_FUNCTION, "int clearList(int dlg,int item)", nullptr, nullptr, pi2676, nullptr, nullptr},  // 2792 [21]
    {BUILTIN_FUNCTION, "int setListItem(int dlg,int item,char *str)", nullptr, nullptr, pi2677, nullptr, nullptr},  // 2793 [21]
    {BUILTIN_FUNCTION, "int getListItemNumber(int dlg,int item)", nullptr, nullptr, pi2678, nullptr, nullptr},  // 2794 [21]
    {BUILTIN_FUNCTION, "int getListItem(int dlg,int item,int n,char *str)", nullptr, nullptr, pi2679, nullptr, nullptr},  // 2795 [21]
    {BUILTIN_FUNCTION, "int getListItemSel(int dlg,int item,char *str)", nullptr, nullptr, pi2680, nullptr, nullptr},  // 2796 [21]
    {BUILTIN_FUNCTION, "int setListSelection(int dlg,int item,int n,int value)", nullptr, nullptr, pi2681, nullptr, nullptr},  // 2797 [21]
    {BUILTIN_FUNCTION, "int getListSelection(int dlg,int item,int n)", nullptr, nullptr, pi2682, nullptr, nullptr},  // 2798 [21]
    {BUILTIN_FUNCTION, "int setListItemSelected(int dlg,int item,int sel)", nullptr, nullptr, pi2683, nullptr, nullptr},  // 2799 [21]
    {BUILTIN_FUNCTION, "int getListItemSelected(int dlg,int item)", nullptr, nullptr, pi2684, nullptr, nullptr},  // 2800 [21]
    {BUILTIN_FUNCTION, "int drawSingleDialog(int dlg,int active)", nullptr, nullptr, pi2685, nullptr, nullptr},  // 2801 [21]
    {BUILTIN_FUNCTION, "int isActivatedContextMenu()", nullptr, nullptr, pi2686, nullptr, nullptr},  // 2802 [21]
    {BUILTIN_FUNCTION, "int isContextMenuDrawn()", nullptr, nullptr, pi2687, nullptr, nullptr},  // 2803 [21]
    {BUILTIN_FUNCTION, "int isADialogDrawn()", nullptr, nullptr, pi2688, nullptr, nullptr},  // 2804 [21]
    {BUILTIN_FUNCTION, "int isAFile(char *fname)", nullptr, nullptr, pi2689, nullptr, nullptr},  // 2805 [21]
    {BUILTIN_FUNCTION, "int freeKeyboard()", nullptr, nullptr, pi2690, nullptr, nullptr},  // 2806 [21]
    {BUILTIN_FUNCTION, "int getDirectoryFromPath(char *fname,char *dir)", nullptr, nullptr, pi2691, nullptr, nullptr},  // 2807 [21]
    {BUILTIN_FUNCTION, "int getFileFromPath(char *fname,char *file)", nullptr, nullptr, pi2692, nullptr, nullptr},  // 2808 [21]
    {BUILTIN_FUNCTION, "float RGBToValue(float r,float g,float b,float a)", nullptr, nullptr, nullptr, pf2693, nullptr},  // 2809 [21]
    {BUILTIN_FUNCTION, "int ValueToRGB(...)", nullptr, nullptr, pi2694, nullptr, nullptr},  // 2810 [21]
    {BUILTIN_FUNCTION, "float RGBToValue16(float r,float g)", nullptr, nullptr, nullptr, pf2695, nullptr},  // 2811 [21]
    {BUILTIN_FUNCTION, "int Value16ToRGB(...)", nullptr, nullptr, pi2696, nullptr, nullptr},  // 2812 [21]
    {BUILTIN_FUNCTION, "int quaternionId(...)", nullptr, nullptr, pi2697, nullptr, nullptr},  // 2813 [21]
    {BUILTIN_FUNCTION, "int matrixFromQuaternion(...)", nullptr, nullptr, pi2698, nullptr, nullptr},  // 2814 [21]
    {BUILTIN_FUNCTION, "int quaternionSlerp(...)", nullptr, nullptr, pi2699, nullptr, nullptr},  // 2815 [21]
    {BUILTIN_FUNCTION, "int eulersFromQuaternion(...)", nullptr, nullptr, pi2700, nullptr, nullptr},  // 2816 [21]
    {BUILTIN_FUNCTION, "int eulersFromQuaternionDegrees(...)", nullptr, nullptr, pi2701, nullptr, nullptr},  // 2817 [21]
    {BUILTIN_FUNCTION, "int quaternionFromEulers(...)", nullptr, nullptr, pi2702, nullptr, nullptr},  // 2818 [21]
    {BUILTIN_FUNCTION, "int quaternionFromEulersDegrees(...)", nullptr, nullptr, pi2703, nullptr, nullptr},  // 2819 [21]
    {BUILTIN_FUNCTION, "int quaternionFromMatrix(...)", nullptr, nullptr, pi2704, nullptr, nullptr},  // 2820 [21]
    {BUILTIN_FUNCTION, "int quaternionInverse(...)", nullptr, nullptr, pi2705, nullptr, nullptr},  // 2821 [21]
    {BUILTIN_FUNCTION, "int quaternionConjugate(...)", nullptr, nullptr, pi2706, nullptr, nullptr},  // 2822 [21]
    {BUILTIN_FUNCTION, "float quaternionNorm(...)", nullptr, nullptr, nullptr, pf2707, nullptr},  // 2823 [21]
    {BUILTIN_FUNCTION, "int quaternionNormalize(...)", nullptr, nullptr, pi2708, nullptr, nullptr},  // 2824 [21]
    {BUILTIN_FUNCTION, "int quaternionFromAxisAngle(...)", nullptr, nullptr, pi2709, nullptr, nullptr},  // 2825 [21]
    {BUILTIN_FUNCTION, "int quaternionMul(...)", nullptr, nullptr, pi2710, nullptr, nullptr},  // 2826 [21]
    {BUILTIN_FUNCTION, "int quaternionAdd(...)", nullptr, nullptr, pi2711, nullptr, nullptr},  // 2827 [21]
    {BUILTIN_FUNCTION, "int quaternionSub(...)", nullptr, nullptr, pi2712, nullptr, nullptr},  // 2828 [21]
    {BUILTIN_FUNCTION, "int quaternionDiv(...)", nullptr, nullptr, pi2713, nullptr, nullptr},  // 2829 [21]
    {BUILTIN_FUNCTION, "float quaternionDot(...)", nullptr, nullptr, nullptr, pf2714, nullptr},  // 2830 [21]
    {BUILTIN_FUNCTION, "int setDaylightMinDistance(float d)", nullptr, nullptr, pi2715, nullptr, nullptr},  // 2831 [13]
    {BUILTIN_FUNCTION, "int moveStruct(...)", nullptr, nullptr, pi2716, nullptr, nullptr},  // 2832 [21]
    {BUILTIN_FUNCTION, "int moveStructCharPtr(...)", nullptr, nullptr, pi2717, nullptr, nullptr},  // 2833 [21]
    {BUILTIN_FUNCTION, "int memoryCopy(char *dest,char *src,int nb)", nullptr, nullptr, nullptr, nullptr, pc2718},  // 2834 [21]
    {BUILTIN_FUNCTION, "int memoryCopyOffset(char *dest,int destofs,char *src,int srcofs,int nb)", nullptr, nullptr, nullptr, nullptr, pc2719},  // 2835 [21]
    {BUILTIN_FUNCTION, "int memoryAdd(char *dest,char *src,int nb)", nullptr, nullptr, nullptr, nullptr, pc2720},  // 2836 [21]
    {BUILTIN_FUNCTION, "int memoryMul(char *dest,char *src,int nb)", nullptr, nullptr, nullptr, nullptr, pc2721},  // 2837 [21]
    {BUILTIN_FUNCTION, "int memorySub(char *dest,char *src,int nb)", nullptr, nullptr, nullptr, nullptr, pc2722},  // 2838 [21]
    {BUILTIN_FUNCTION, "int memoryZero(char *dest,int nb)", nullptr, nullptr, nullptr, nullptr, pc2723},  // 2839 [21]
    {BUILTIN_FUNCTION, "int memorySet(char *dest,int value,int nb)", nullptr, nullptr, nullptr, nullptr, pc2724},  // 2840 [21]
    {BUILTIN_FUNCTION, "int sizeof(char *svar)", nullptr, nullptr, pi2725, nullptr, nullptr},  // 2841 [21]
    {BUILTIN_FUNCTION, "int getCodeError(char *err)", nullptr, nullptr, pi2726, nullptr, nullptr},  // 2842 [21]
    {BUILTIN_FUNCTION, "int compileCode(char *name,char *params,char *code)", nullptr, nullptr, pi2727, nullptr, nullptr},  // 2843 [21]
    {BUILTIN_FUNCTION, "int executeCode(...)", nullptr, nullptr, pi2728, nullptr, nullptr},  // 2844 [21]
    {BUILTIN_FUNCTION, "int executeCodeFloat(...)", nullptr, nullptr, nullptr, pf2729, nullptr},  // 2845 [21]
    {BUILTIN_FUNCTION, "int executeFunc(...)", nullptr, nullptr, pi2730, nullptr, nullptr},  // 2846 [21]
    {BUILTIN_FUNCTION, "int executeFuncFloat(...)", nullptr, nullptr, nullptr, pf2731, nullptr},  // 2847 [21]
    {BUILTIN_FUNCTION, "int deleteFunc(char *funcname)", nullptr, nullptr, pi2732, nullptr, nullptr},  // 2848 [21]
    {BUILTIN_FUNCTION, "int loadImage(int n,char *fname)", nullptr, nullptr, pi2733, nullptr, nullptr},  // 2849 [13]
    {BUILTIN_FUNCTION, "int loadImageMem(int n,char *ext,char *svar,int len)", nullptr, nullptr, pi2734, nullptr, nullptr},  // 2850 [13]
    {BUILTIN_FUNCTION, "int valueImageW(int n)", nullptr, nullptr, pi2735, nullptr, nullptr},  // 2851 [13]
    {BUILTIN_FUNCTION, "int valueImageH(int n)", nullptr, nullptr, pi2736, nullptr, nullptr},  // 2852 [13]
    {BUILTIN_FUNCTION, "int typeImage(int n)", nullptr, nullptr, pi2737, nullptr, nullptr},  // 2853 [13]
    {BUILTIN_FUNCTION, "int freeImage(int n)", nullptr, nullptr, pi2738, nullptr, nullptr},  // 2854 [13]
    {BUILTIN_FUNCTION, "int copyImage(int n,char *destname)", nullptr, nullptr, pi2739, nullptr, nullptr},  // 2855 [13]
    {BUILTIN_FUNCTION, "int copyToImage(int n,char *svar,int w,int h,int bw)", nullptr, nullptr, pi2740, nullptr, nullptr},  // 2856 [13]
    {BUILTIN_FUNCTION, "int saveImage(int n,char *filename)", nullptr, nullptr, pi2741, nullptr, nullptr},  // 2857 [13]
    {BUILTIN_FUNCTION, "int savePNG(char * filename,char *buffer,int w,int h)", nullptr, nullptr, pi2742, nullptr, nullptr},  // 2858 [21]
    {BUILTIN_FUNCTION, "int saveGrayPNG(char * filename,char *buffer,int w,int h)", nullptr, nullptr, pi2743, nullptr, nullptr},  // 2859 [21]
    {BUILTIN_FUNCTION, "int saveTGA(char * filename,char *buffer,int w,int h)", nullptr, nullptr, pi2744, nullptr, nullptr},  // 2860 [21]
    {BUILTIN_FUNCTION, "int getImageGray(int num,int x,int y)", nullptr, nullptr, pi2745, nullptr, nullptr},  // 2861 [13]
    {BUILTIN_FUNCTION, "int getImageR(int num,int x,int y)", nullptr, nullptr, pi2746, nullptr, nullptr},  // 2862 [13]
    {BUILTIN_FUNCTION, "int getImageG(int num,int x,int y)", nullptr, nullptr, pi2747, nullptr, nullptr},  // 2863 [13]
    {BUILTIN_FUNCTION, "int getImageB(int num,int x,int y)", nullptr, nullptr, pi2748, nullptr, nullptr},  // 2864 [13]
    {BUILTIN_FUNCTION, "int getImageA(int num,int x,int y)", nullptr, nullptr, pi2749, nullptr, nullptr},  // 2865 [13]
    {BUILTIN_FUNCTION, "int yubLoadHeader(char *filename,int img,char *svar)", nullptr, nullptr, pi2750, nullptr, nullptr},  // 2866 [21]
    {BUILTIN_FUNCTION, "int yubLoadHeaderFullPath(char *filename,int img,char *svar)", nullptr, nullptr, pi2751, nullptr, nullptr},  // 2867 [21]
    {BUILTIN_FUNCTION, "int getQuenmarlDir(char *dir)", nullptr, nullptr, pi2752, nullptr, nullptr},  // 2868 [21]
    {BUILTIN_FUNCTION, "int textureImage(int n,int nt)", nullptr, nullptr, pi2753, nullptr, nullptr},  // 2869 [13]
    {BUILTIN_FUNCTION, "int loadImageTextureMem(int nt,char *ext,char *svar,int len)", nullptr, nullptr, pi2754, nullptr, nullptr},  // 2870 [13]
    {BUILTIN_FUNCTION, "int loadImageBumpMem(int nt,char *ext,char *svar,int len)", nullptr, nullptr, pi2755, nullptr, nullptr},  // 2871 [13]
    {BUILTIN_FUNCTION, "int loadImageNormalsMem(int nt,char *ext,char *svar,int len)", nullptr, nullptr, pi2756, nullptr, nullptr},  // 2872 [13]
    {BUILTIN_FUNCTION, "int loadImageTexture(int nt,char *filename)", nullptr, nullptr, pi2757, nullptr, nullptr},  // 2873 [13]
    {BUILTIN_FUNCTION, "int loadImageBump(int nt,char *filename)", nullptr, nullptr, pi2758, nullptr, nullptr},  // 2874 [13]
    {BUILTIN_FUNCTION, "int loadImageNormals(int nt,char *filename)", nullptr, nullptr, pi2759, nullptr, nullptr},  // 2875 [13]
    {BUILTIN_FUNCTION, "int intersectionSegment(float ax1,float ay1,float ax2,float ay2,float bx1,float by1,float bx2,float by2)", nullptr, nullptr, pi2760, nullptr, nullptr},  // 2876 [21]
    {BUILTIN_FUNCTION, "float intersectionSegmentGetPointX()", nullptr, nullptr, nullptr, pf2761, nullptr},  // 2877 [21]
    {BUILTIN_FUNCTION, "float intersectionSegmentGetPointY()", nullptr, nullptr, nullptr, pf2762, nullptr},  // 2878 [21]
    {BUILTIN_FUNCTION, "int drawCircle(float x,float y,float R,float r,float g,float b)", nullptr, nullptr, pi2763, nullptr, nullptr},  // 2879 [13]
    {BUILTIN_FUNCTION, "int drawCircleSolid(float x,float y,float R,float r,float g,float b,float a)", nullptr, nullptr, pi2764, nullptr, nullptr},  // 2880 [13]
    {BUILTIN_FUNCTION, "int drawLineStrengthTexture(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)", nullptr, nullptr, pi2765, nullptr, nullptr},  // 2881 [15]
    {BUILTIN_FUNCTION, "int drawLineStrengthTextureCW(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)", nullptr, nullptr, pi2766, nullptr, nullptr},  // 2882 [15]
    {BUILTIN_FUNCTION, "int drawLineStrengthTextureR(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)", nullptr, nullptr, pi2767, nullptr, nullptr},  // 2883 [15]
    {BUILTIN_FUNCTION, "int drawLineStrengthTextureRCW(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)", nullptr, nullptr, pi2768, nullptr, nullptr},  // 2884 [15]
    {BUILTIN_FUNCTION, "int drawLineStrength(float x1,float y1,float x2,float y2,float R,float r,float g,float b,float a)", nullptr, nullptr, pi2769, nullptr, nullptr},  // 2885 [15]
    {BUILTIN_FUNCTION, "int drawLineStrengthTwo(float x1,float y1,float x2,float y2,float R,float R2,float r,float g,float b,float a)", nullptr, nullptr, pi2770, nullptr, nullptr},  // 2886 [15]
    {BUILTIN_FUNCTION, "int patternRegister(char * sstart,char *send)", nullptr, nullptr, pi2771, nullptr, nullptr},  // 2887 [15]
    {BUILTIN_FUNCTION, "int patternCalculate(int num,int nb)", nullptr, nullptr, pi2772, nullptr, nullptr},  // 2888 [15]
    {BUILTIN_FUNCTION, "int patternCompare(int num,int nb)", nullptr, nullptr, pi2773, nullptr, nullptr},  // 2889 [15]
    {BUILTIN_FUNCTION, "int patternCompareAlphaNum(int nb,char * s)", nullptr, nullptr, pi2774, nullptr, nullptr},  // 2890 [15]
    {BUILTIN_FUNCTION, "int patternCompareFormattedAlphaNum(int nb,char * s,char * fmt)", nullptr, nullptr, pi2775, nullptr, nullptr},  // 2891 [15]
    {BUILTIN_FUNCTION, "int patternDeleteLastSymbol(int nb)", nullptr, nullptr, pi2776, nullptr, nullptr},  // 2892 [15]
    {BUILTIN_FUNCTION, "int patternAlphaNumSingleStart(int nb,int key)", nullptr, nullptr, pi2777, nullptr, nullptr},  // 2893 [15]
    {BUILTIN_FUNCTION, "int patternAlphaNumSingleEnd(int nb,int key)", nullptr, nullptr, pi2778, nullptr, nullptr},  // 2894 [15]
    {BUILTIN_FUNCTION, "int patternAlphaNumProba(int onoff)", nullptr, nullptr, pi2779, nullptr, nullptr},  // 2895 [15]
    {BUILTIN_FUNCTION, "int patternGet(int num,char *s)", nullptr, nullptr, pi2780, nullptr, nullptr},  // 2896 [15]
    {BUILTIN_FUNCTION, "int patternDrawlines()", nullptr, nullptr, pi2781, nullptr, nullptr},  // 2897 [15]
    {BUILTIN_FUNCTION, "int patternHasIntersections(int nb)", nullptr, nullptr, pi2782, nullptr, nullptr},  // 2898 [15]
    {BUILTIN_FUNCTION, "int patternSetAffect(int n,int val)", nullptr, nullptr, pi2783, nullptr, nullptr},  // 2899 [15]
    {BUILTIN_FUNCTION, "int patternGetAffect(int n)", nullptr, nullptr, pi2784, nullptr, nullptr},  // 2900 [15]
    {BUILTIN_FUNCTION, "int patternSetNumbers()", nullptr, nullptr, pi2785, nullptr, nullptr},  // 2901 [15]
    {BUILTIN_FUNCTION, "int patternSaveShape(int nb,int num,int aff)", nullptr, nullptr, pi2786, nullptr, nullptr},  // 2902 [15]
    {BUILTIN_FUNCTION, "int patternSetting(int val)", nullptr, nullptr, pi2787, nullptr, nullptr},  // 2903 [15]
    {BUILTIN_FUNCTION, "int strFill(char *_ptr,int x,int y,int w,int h,int c)", nullptr, nullptr, pi2788, nullptr, nullptr},  // 2904 [21]
    {BUILTIN_FUNCTION, "int strMask(char *_ptr,int x,int y,int w,int h,int c)", nullptr, nullptr, pi2789, nullptr, nullptr},  // 2905 [21]
    {BUILTIN_FUNCTION, "int strFillDiag(char *_ptr,int x,int y,int w,int h,int c)", nullptr, nullptr, pi2790, nullptr, nullptr},  // 2906 [21]
    {BUILTIN_FUNCTION, "int strMaskDiag(char *_ptr,int x,int y,int w,int h,int c)", nullptr, nullptr, pi2791, nullptr, nullptr},  // 2907 [21]
    {BUILTIN_FUNCTION, "int strSetFormattedString(char * _array,char * _str,int size)", nullptr, nullptr, nullptr, nullptr, pc2792},  // 2908 [21]
    {BUILTIN_FUNCTION, "int strSetFormattedStringChar(char * _array,char * _str,int size,int c)", nullptr, nullptr, nullptr, nullptr, pc2793},  // 2909 [21]
    {BUILTIN_FUNCTION, "int strGetString(char * _array,char * _str,int size,int n)", nullptr, nullptr, nullptr, nullptr, pc2794},  // 2910 [21]
    {BUILTIN_FUNCTION, "int strSetString(char * _array,char * _str,int size,int n)", nullptr, nullptr, nullptr, nullptr, pc2795},  // 2911 [21]
    {BUILTIN_FUNCTION, "int strGetNum(char * _array,char * _str,int size,int nb)", nullptr, nullptr, nullptr, nullptr, pc2796},  // 2912 [21]
    {BUILTIN_FUNCTION, "int strCmpString(char * _array,char * _str,int size,int nb)", nullptr, nullptr, nullptr, nullptr, pc2797},  // 2913 [21]
    {BUILTIN_FUNCTION, "int strLastString(char * _array,char * _str,int size,int pos,int nb)", nullptr, nullptr, nullptr, nullptr, pc2798},  // 2914 [21]
    {BUILTIN_FUNCTION, "int strCharString(char *_svar,int c)", nullptr, nullptr, nullptr, nullptr, pc2799},  // 2915 [21]
    {BUILTIN_FUNCTION, "int strCleanString(char *_svar)", nullptr, nullptr, nullptr, nullptr, pc2800},  // 2916 [21]
    {BUILTIN_FUNCTION, "int getString(char * _array,char * _str,int size,int n)", nullptr, nullptr, pi2801, nullptr, nullptr},  // 2917 [21]
    {BUILTIN_FUNCTION, "int get2Strings(char * _array,char * _str1,char * _str2,int size,int n)", nullptr, nullptr, pi2802, nullptr, nullptr},  // 2918 [21]
    {BUILTIN_FUNCTION, "int get3Strings(char * _array,char * _str1,char * _str2,char * _str3,int size,int n)", nullptr, nullptr, pi2803, nullptr, nullptr},  // 2919 [21]
    {BUILTIN_FUNCTION, "int get4Strings(char * _array,char * _str1,char * _str2,char * _str3,char * _str4,int size,int n)", nullptr, nullptr, pi2804, nullptr, nullptr},  // 2920 [21]
    {BUILTIN_FUNCTION, "int setString(char * _array,char * _str,int size,int n)", nullptr, nullptr, pi2805, nullptr, nullptr},  // 2921 [21]
    {BUILTIN_FUNCTION, "int getNum(char * _array,char * _str,int size,int nb)", nullptr, nullptr, pi2806, nullptr, nullptr},  // 2922 [21]
    {BUILTIN_FUNCTION, "int cmpString(char * _array,char * _str,int size,int nb)", nullptr, nullptr, pi2807, nullptr, nullptr},  // 2923 [21]
    {BUILTIN_FUNCTION, "int lastString(char * _array,char * _str,int size,int pos,int nb)", nullptr, nullptr, pi2808, nullptr, nullptr},  // 2924 [21]
    {BUILTIN_FUNCTION, "int charString(char *_svar,int c)", nullptr, nullptr, pi2809, nullptr, nullptr},  // 2925 [21]
    {BUILTIN_FUNCTION, "int upChar(int c)", nullptr, nullptr, pi2810, nullptr, nullptr},  // 2926 [21]
    {BUILTIN_FUNCTION, "int downChar(int c)", nullptr, nullptr, pi2811, nullptr, nullptr},  // 2927 [21]
    {BUILTIN_FUNCTION, "int strChar(char *_s,int c)", nullptr, nullptr, pi2809, nullptr, nullptr},  // 2928 [21]
    {BUILTIN_FUNCTION, "int strCopyOffset(char *_dest,char *_src,int ofs)", nullptr, nullptr, pi2812, nullptr, nullptr},  // 2929 [21]
    {BUILTIN_FUNCTION, "int cleanString(char *_s)", nullptr, nullptr, pi633, nullptr, nullptr},  // 2930 [21]
    {BUILTIN_FUNCTION, "int evalIntString(char *_exp)", nullptr, nullptr, pi2813, nullptr, nullptr},  // 2931 [21]
    {BUILTIN_FUNCTION, "float evalFloatString(char *_exp)", nullptr, nullptr, nullptr, pf2814, nullptr},  // 2932 [21]
    {BUILTIN_FUNCTION, "int evalBoolString(char *_exp)", nullptr, nullptr, pi2815, nullptr, nullptr},  // 2933 [21]
    {BUILTIN_FUNCTION, "int evalBoolStringBasic(char *_exp)", nullptr, nullptr, pi2816, nullptr, nullptr},  // 2934 [21]
    {BUILTIN_FUNCTION, "int inIntArray(int value,char * svar,int nb)", nullptr, nullptr, nullptr, nullptr, pc2817},  // 2935 [21]
    {BUILTIN_FUNCTION, "int inFloatArray(float value,char * svar,int nb)", nullptr, nullptr, nullptr, nullptr, pc2818},  // 2936 [21]
    {BUILTIN_FUNCTION, "int inFloatApproxArray(float value,char * svar,int nb)", nullptr, nullptr, nullptr, nullptr, pc2819},  // 2937 [21]
    {BUILTIN_FUNCTION, "int strscan(...)", nullptr, nullptr, pi2820, nullptr, nullptr},  // 2938 [21]
    {BUILTIN_FUNCTION, "int AstarSolve(vector start,vector dest)", nullptr, nullptr, pi2821, nullptr, nullptr},  // 2939 [15]
    {BUILTIN_FUNCTION, "int AstarRegisterPoint(float x,float y,float z)", nullptr, nullptr, pi2822, nullptr, nullptr},  // 2940 [15]
    {BUILTIN_FUNCTION, "int AstarRegisterPointV(vector v)", nullptr, nullptr, pi2823, nullptr, nullptr},  // 2941 [15]
    {BUILTIN_FUNCTION, "int AstarClearPoints()", nullptr, nullptr, pi2824, nullptr, nullptr},  // 2942 [15]
    {BUILTIN_FUNCTION, "int AstarRegisterLink(int a,int b)", nullptr, nullptr, pi2825, nullptr, nullptr},  // 2943 [15]
    {BUILTIN_FUNCTION, "int AstarClearLinks()", nullptr, nullptr, pi2826, nullptr, nullptr},  // 2944 [15]
    {BUILTIN_FUNCTION, "int AstarClosest(vector p)", nullptr, nullptr, pi2827, nullptr, nullptr},  // 2945 [15]
    {BUILTIN_FUNCTION, "int AstarLinkA(int n)", nullptr, nullptr, pi2828, nullptr, nullptr},  // 2946 [15]
    {BUILTIN_FUNCTION, "int AstarLinkB(int n)", nullptr, nullptr, pi2829, nullptr, nullptr},  // 2947 [15]
    {BUILTIN_FUNCTION, "int AstarGetPoint(int n,vector v)", nullptr, nullptr, pi2830, nullptr, nullptr},  // 2948 [15]
    {BUILTIN_FUNCTION, "int AstarNbPoints()", nullptr, nullptr, pi2831, nullptr, nullptr},  // 2949 [15]
    {BUILTIN_FUNCTION, "int AstarNbLinks()", nullptr, nullptr, pi2832, nullptr, nullptr},  // 2950 [15]
    {BUILTIN_FUNCTION, "int AstarNormalize()", nullptr, nullptr, pi2833, nullptr, nullptr},  // 2951 [15]
    {BUILTIN_FUNCTION, "int AstarNormalizeCoef(int prm)", nullptr, nullptr, pi2834, nullptr, nullptr},  // 2952 [15]
    {BUILTIN_FUNCTION, "int AstarPushBank(int bank)", nullptr, nullptr, pi2835, nullptr, nullptr},  // 2953 [15]
    {BUILTIN_FUNCTION, "int AstarPopBank(int bank)", nullptr, nullptr, pi2836, nullptr, nullptr},  // 2954 [15]
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The rows still waiting for their library, with their pending handler group.
const BuiltinPendingRow builtinPendingRows[] = {
    {0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {7, 5}, {10, 5}, {12, 6},
    {13, 7}, {14, 8}, {15, 9}, {16, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14},
    {21, 15}, {22, 16}, {23, 17}, {24, 18}, {25, 19}, {26, 20}, {27, 21}, {28, 22},
    {29, 23}, {30, 24}, {31, 25}, {32, 26}, {33, 27}, {34, 28}, {39, 29}, {40, 30},
    {41, 31}, {42, 32}, {43, 33}, {44, 34}, {45, 35}, {46, 36}, {50, 37}, {51, 38},
    {52, 39}, {53, 40}, {54, 41}, {55, 42}, {56, 43}, {57, 44}, {58, 45}, {59, 46},
    {60, 47}, {61, 48}, {62, 49}, {63, 50}, {64, 51}, {65, 52}, {66, 53}, {67, 54},
    {68, 55}, {69, 56}, {70, 57}, {71, 58}, {72, 59}, {73, 60}, {74, 61}, {75, 62},
    {76, 63}, {77, 64}, {78, 65}, {79, 66}, {80, 67}, {81, 68}, {82, 69}, {83, 70},
    {84, 71}, {85, 72}, {86, 73}, {87, 74}, {88, 75}, {89, 76}, {90, 77}, {91, 78},
    {92, 79}, {93, 80}, {94, 70}, {95, 81}, {96, 43}, {97, 54}, {98, 57}, {99, 82},
    {100, 83}, {101, 84}, {102, 85}, {103, 86}, {104, 87}, {105, 88}, {106, 89}, {107, 90},
    {108, 91}, {109, 92}, {110, 93}, {111, 94}, {112, 95}, {113, 96}, {114, 97}, {115, 98},
    {116, 99}, {117, 100}, {118, 101}, {119, 102}, {120, 103}, {121, 104}, {122, 105}, {123, 106},
    {124, 107}, {125, 108}, {126, 109}, {127, 110}, {128, 111}, {129, 112}, {130, 113}, {131, 114},
    {132, 115}, {133, 116}, {134, 117}, {135, 118}, {136, 119}, {137, 120}, {138, 121}, {139, 122},
    {140, 123}, {141, 124}, {142, 125}, {143, 126}, {144, 127}, {145, 128}, {146, 129}, {147, 130},
    {148, 131}, {149, 132}, {150, 133}, {151, 134}, {152, 135}, {153, 136}, {154, 137}, {155, 138},
    {156, 139}, {157, 140}, {158, 141}, {159, 142}, {160, 143}, {161, 144}, {162, 145}, {163, 146},
    {164, 147}, {165, 148}, {166, 149}, {167, 150}, {168, 151}, {169, 152}, {170, 153}, {171, 154},
    {172, 155}, {173, 156}, {174, 157}, {175, 158}, {176, 159}, {177, 160}, {178, 161}, {179, 162},
    {180, 163}, {181, 164}, {182, 165}, {183, 166}, {184, 167}, {188, 168}, {189, 169}, {190, 170},
    {191, 171}, {192, 172}, {193, 173}, {194, 174}, {195, 175}, {196, 176}, {197, 177}, {198, 178},
    {199, 179}, {200, 180}, {201, 181}, {202, 182}, {203, 183}, {204, 184}, {205, 185}, {206, 186},
    {207, 187}, {208, 188}, {209, 189}, {210, 190}, {211, 191}, {212, 192}, {213, 193}, {214, 194},
    {215, 195}, {216, 196}, {217, 197}, {218, 198}, {219, 199}, {220, 200}, {221, 201}, {222, 202},
    {223, 203}, {224, 204}, {225, 205}, {226, 206}, {227, 207}, {228, 208}, {229, 209}, {230, 210},
    {233, 211}, {234, 212}, {235, 213}, {236, 214}, {237, 215}, {238, 216}, {239, 217}, {240, 218},
    {241, 219}, {242, 220}, {243, 221}, {244, 222}, {245, 223}, {246, 224}, {247, 225}, {248, 226},
    {249, 227}, {250, 228}, {251, 229}, {252, 230}, {253, 231}, {254, 232}, {255, 233}, {256, 234},
    {257, 235}, {258, 236}, {259, 237}, {260, 238}, {261, 239}, {262, 240}, {263, 241}, {264, 242},
    {265, 243}, {266, 244}, {267, 245}, {268, 246}, {269, 247}, {270, 248}, {271, 249}, {272, 250},
    {273, 251}, {274, 252}, {275, 253}, {276, 254}, {277, 255}, {278, 256}, {279, 257}, {280, 258},
    {281, 259}, {282, 260}, {283, 261}, {284, 262}, {285, 263}, {286, 264}, {287, 265}, {288, 266},
    {289, 267}, {290, 268}, {291, 269}, {292, 270}, {293, 271}, {294, 272}, {295, 273}, {296, 274},
    {297, 275}, {298, 276}, {299, 277}, {300, 278}, {301, 279}, {302, 280}, {303, 281}, {304, 282},
    {305, 283}, {306, 284}, {307, 285}, {308, 286}, {309, 287}, {310, 288}, {311, 289}, {312, 290},
    {313, 291}, {314, 292}, {315, 293}, {316, 294}, {317, 295}, {318, 296}, {319, 297}, {320, 298},
    {321, 299}, {322, 300}, {323, 301}, {324, 302}, {325, 303}, {326, 304}, {327, 305}, {328, 306},
    {329, 307}, {330, 308}, {331, 309}, {332, 310}, {333, 311}, {334, 312}, {335, 313}, {336, 314},
    {337, 315}, {338, 316}, {339, 317}, {340, 318}, {341, 319}, {342, 320}, {343, 321}, {344, 322},
    {345, 323}, {346, 324}, {347, 325}, {348, 326}, {349, 327}, {350, 328}, {351, 329}, {352, 330},
    {353, 331}, {354, 332}, {355, 333}, {356, 334}, {357, 335}, {358, 336}, {359, 337}, {360, 338},
    {361, 339}, {362, 340}, {363, 341}, {364, 342}, {365, 343}, {366, 344}, {367, 345}, {368, 346},
    {369, 347}, {370, 348}, {371, 349}, {372, 350}, {373, 351}, {374, 352}, {375, 353}, {376, 354},
    {377, 355}, {378, 356}, {379, 357}, {380, 358}, {381, 359}, {382, 360}, {383, 361}, {384, 362},
    {385, 363}, {386, 364}, {387, 365}, {388, 366}, {389, 367}, {390, 368}, {391, 369}, {392, 370},
    {393, 371}, {394, 372}, {395, 373}, {396, 374}, {397, 375}, {398, 376}, {399, 377}, {400, 378},
    {401, 379}, {403, 380}, {404, 381}, {405, 382}, {406, 383}, {407, 384}, {408, 385}, {409, 386},
    {410, 387}, {411, 388}, {412, 389}, {413, 390}, {414, 391}, {415, 392}, {416, 393}, {417, 394},
    {419, 395}, {420, 396}, {421, 397}, {422, 398}, {423, 399}, {424, 400}, {425, 401}, {426, 402},
    {427, 403}, {428, 404}, {429, 405}, {430, 406}, {431, 407}, {432, 408}, {433, 409}, {434, 410},
    {435, 409}, {436, 411}, {437, 412}, {438, 413}, {439, 414}, {440, 415}, {441, 416}, {442, 417},
    {443, 418}, {444, 419}, {445, 420}, {446, 421}, {447, 422}, {448, 423}, {449, 424}, {450, 425},
    {451, 426}, {452, 427}, {453, 428}, {454, 429}, {455, 430}, {456, 431}, {457, 432}, {458, 433},
    {459, 434}, {460, 435}, {461, 436}, {462, 437}, {463, 438}, {464, 439}, {465, 440}, {466, 441},
    {467, 442}, {468, 443}, {469, 444}, {470, 445}, {471, 446}, {472, 447}, {473, 448}, {474, 448},
    {475, 449}, {476, 450}, {477, 451}, {478, 452}, {479, 452}, {480, 453}, {481, 454}, {482, 455},
    {483, 456}, {484, 457}, {485, 458}, {486, 459}, {487, 460}, {488, 461}, {489, 462}, {490, 463},
    {491, 464}, {492, 465}, {493, 466}, {494, 467}, {495, 468}, {496, 469}, {497, 470}, {498, 471},
    {499, 472}, {500, 473}, {501, 474}, {502, 475}, {503, 476}, {504, 477}, {505, 478}, {506, 479},
    {507, 480}, {508, 481}, {509, 482}, {510, 483}, {511, 484}, {512, 485}, {513, 486}, {514, 487},
    {515, 488}, {516, 489}, {517, 490}, {518, 491}, {519, 492}, {520, 493}, {521, 494}, {522, 495},
    {523, 496}, {524, 497}, {525, 498}, {526, 499}, {527, 500}, {528, 501}, {529, 502}, {530, 503},
    {531, 504}, {532, 505}, {533, 506}, {534, 507}, {535, 508}, {536, 509}, {537, 510}, {538, 511},
    {539, 512}, {540, 513}, {541, 514}, {542, 515}, {543, 516}, {544, 517}, {545, 518}, {546, 519},
    {547, 520}, {548, 521}, {549, 522}, {550, 523}, {551, 524}, {552, 525}, {553, 526}, {554, 527},
    {555, 528}, {556, 529}, {557, 530}, {558, 531}, {559, 532}, {560, 533}, {561, 534}, {562, 535},
    {563, 536}, {564, 537}, {565, 538}, {566, 539}, {567, 540}, {568, 541}, {569, 542}, {570, 543},
    {571, 544}, {572, 545}, {573, 546}, {574, 547}, {575, 548}, {576, 549}, {577, 550}, {578, 551},
    {579, 552}, {580, 553}, {581, 554}, {582, 555}, {583, 556}, {584, 557}, {585, 557}, {586, 558},
    {587, 559}, {588, 560}, {589, 561}, {590, 562}, {591, 563}, {592, 564}, {593, 565}, {594, 566},
    {595, 567}, {596, 568}, {597, 569}, {598, 570}, {599, 571}, {600, 572}, {601, 573}, {602, 574},
    {603, 575}, {604, 576}, {605, 577}, {606, 578}, {607, 579}, {608, 580}, {609, 581}, {610, 582},
    {611, 583}, {612, 584}, {613, 585}, {614, 586}, {615, 587}, {616, 588}, {617, 589}, {618, 590},
    {619, 591}, {620, 592}, {621, 593}, {622, 594}, {623, 595}, {624, 596}, {625, 597}, {626, 598},
    {627, 599}, {628, 600}, {629, 601}, {630, 602}, {631, 603}, {632, 604}, {633, 605}, {634, 606},
    {635, 607}, {636, 608}, {637, 609}, {638, 610}, {639, 611}, {640, 612}, {641, 613}, {642, 614},
    {643, 615}, {644, 616}, {645, 617}, {646, 618}, {647, 619}, {648, 620}, {649, 621}, {650, 622},
    {651, 623}, {652, 624}, {653, 625}, {654, 626}, {655, 627}, {656, 628}, {657, 629}, {658, 630},
    {659, 631}, {660, 632}, {661, 633}, {662, 634}, {663, 635}, {664, 636}, {665, 637}, {666, 638},
    {667, 639}, {668, 640}, {669, 641}, {670, 642}, {671, 643}, {672, 644}, {673, 645}, {674, 646},
    {675, 647}, {676, 648}, {677, 649}, {678, 650}, {679, 651}, {680, 652}, {681, 653}, {682, 654},
    {683, 655}, {684, 656}, {685, 657}, {686, 658}, {687, 659}, {688, 660}, {689, 661}, {690, 662},
    {691, 663}, {692, 664}, {693, 665}, {694, 666}, {695, 667}, {696, 668}, {697, 669}, {698, 670},
    {699, 671}, {700, 672}, {701, 673}, {702, 674}, {703, 675}, {704, 676}, {705, 677}, {706, 678},
    {707, 679}, {708, 680}, {709, 681}, {710, 682}, {711, 683}, {712, 684}, {713, 685}, {714, 686},
    {715, 687}, {716, 688}, {717, 689}, {718, 690}, {719, 691}, {720, 692}, {722, 693}, {723, 694},
    {724, 695}, {725, 696}, {726, 697}, {727, 698}, {728, 699}, {729, 700}, {730, 701}, {731, 702},
    {732, 703}, {733, 704}, {734, 705}, {735, 706}, {736, 707}, {737, 708}, {738, 709}, {739, 710},
    {740, 711}, {741, 712}, {742, 713}, {743, 714}, {744, 715}, {745, 716}, {746, 717}, {747, 718},
    {748, 719}, {749, 720}, {750, 721}, {751, 722}, {752, 723}, {753, 724}, {754, 725}, {755, 726},
    {756, 727}, {757, 728}, {758, 729}, {759, 730}, {760, 731}, {761, 732}, {762, 733}, {763, 734},
    {764, 735}, {766, 736}, {767, 737}, {768, 738}, {769, 739}, {770, 740}, {771, 741}, {772, 742},
    {773, 743}, {774, 744}, {775, 745}, {776, 746}, {777, 747}, {778, 748}, {779, 749}, {781, 750},
    {782, 751}, {783, 752}, {784, 753}, {785, 754}, {786, 755}, {787, 756}, {788, 757}, {789, 758},
    {790, 759}, {791, 760}, {792, 761}, {793, 762}, {794, 763}, {795, 764}, {796, 765}, {797, 766},
    {798, 767}, {799, 768}, {800, 769}, {806, 770}, {807, 771}, {808, 772}, {809, 773}, {810, 774},
    {811, 775}, {812, 776}, {813, 777}, {814, 778}, {815, 779}, {816, 780}, {817, 781}, {818, 782},
    {819, 783}, {820, 784}, {821, 785}, {822, 786}, {823, 787}, {824, 788}, {825, 789}, {826, 790},
    {827, 791}, {828, 792}, {829, 793}, {830, 794}, {831, 795}, {832, 796}, {833, 797}, {834, 798},
    {835, 799}, {836, 800}, {837, 801}, {838, 802}, {839, 803}, {840, 804}, {841, 805}, {842, 806},
    {843, 807}, {844, 808}, {845, 809}, {846, 810}, {847, 811}, {848, 812}, {849, 813}, {850, 814},
    {851, 815}, {852, 816}, {853, 817}, {854, 817}, {855, 818}, {856, 819}, {857, 820}, {858, 821},
    {859, 822}, {860, 823}, {861, 824}, {862, 825}, {863, 826}, {864, 827}, {865, 828}, {866, 829},
    {867, 830}, {868, 831}, {869, 832}, {870, 833}, {871, 834}, {872, 835}, {873, 836}, {874, 837},
    {875, 838}, {876, 839}, {877, 840}, {878, 841}, {879, 842}, {880, 843}, {881, 844}, {882, 845},
    {883, 846}, {884, 847}, {885, 848}, {886, 849}, {887, 850}, {888, 851}, {889, 852}, {890, 853},
    {891, 854}, {892, 855}, {893, 856}, {894, 857}, {895, 858}, {896, 859}, {897, 860}, {898, 861},
    {899, 862}, {900, 863}, {901, 864}, {902, 865}, {903, 866}, {904, 867}, {905, 868}, {906, 869},
    {907, 870}, {908, 871}, {909, 872}, {910, 873}, {911, 874}, {912, 875}, {913, 876}, {914, 877},
    {915, 878}, {916, 879}, {917, 880}, {918, 881}, {919, 882}, {920, 883}, {921, 884}, {922, 885},
    {923, 886}, {924, 887}, {925, 888}, {926, 889}, {927, 890}, {928, 891}, {929, 892}, {930, 893},
    {931, 894}, {932, 895}, {933, 896}, {934, 897}, {935, 898}, {936, 899}, {937, 900}, {938, 901},
    {939, 902}, {940, 903}, {941, 904}, {942, 905}, {943, 906}, {944, 907}, {945, 908}, {946, 909},
    {947, 910}, {948, 911}, {949, 912}, {950, 913}, {951, 913}, {952, 914}, {953, 915}, {954, 916},
    {955, 917}, {956, 918}, {957, 919}, {958, 920}, {959, 921}, {960, 922}, {961, 923}, {962, 924},
    {963, 925}, {964, 926}, {965, 927}, {966, 928}, {967, 929}, {968, 930}, {969, 931}, {970, 932},
    {971, 933}, {972, 934}, {973, 935}, {974, 936}, {975, 937}, {976, 938}, {977, 939}, {978, 913},
    {979, 925}, {980, 926}, {981, 927}, {982, 928}, {983, 929}, {984, 930}, {985, 931}, {986, 932},
    {987, 940}, {988, 941}, {989, 942}, {990, 943}, {991, 944}, {992, 945}, {993, 925}, {994, 926},
    {995, 927}, {996, 928}, {997, 929}, {998, 930}, {999, 931}, {1000, 932}, {1001, 946}, {1002, 941},
    {1003, 947}, {1004, 948}, {1005, 949}, {1006, 950}, {1007, 951}, {1008, 952}, {1009, 953}, {1010, 954},
    {1011, 955}, {1012, 956}, {1013, 957}, {1014, 932}, {1015, 958}, {1016, 959}, {1017, 960}, {1018, 961},
    {1019, 962}, {1020, 963}, {1021, 964}, {1022, 965}, {1023, 966}, {1024, 967}, {1025, 968}, {1026, 969},
    {1027, 970}, {1028, 971}, {1029, 972}, {1030, 973}, {1031, 974}, {1032, 975}, {1033, 976}, {1034, 977},
    {1035, 978}, {1036, 979}, {1037, 980}, {1038, 981}, {1039, 982}, {1040, 983}, {1041, 984}, {1042, 985},
    {1043, 986}, {1044, 987}, {1045, 988}, {1046, 989}, {1047, 990}, {1048, 991}, {1049, 992}, {1050, 993},
    {1051, 994}, {1052, 995}, {1053, 996}, {1054, 997}, {1055, 998}, {1056, 999}, {1057, 1000}, {1058, 1001},
    {1059, 1001}, {1060, 1002}, {1061, 1003}, {1062, 1004}, {1063, 1005}, {1064, 1006}, {1065, 1007}, {1066, 1008},
    {1067, 1009}, {1068, 1010}, {1069, 1011}, {1070, 1012}, {1071, 1013}, {1072, 1014}, {1073, 1015}, {1074, 1016},
    {1075, 1017}, {1076, 1018}, {1077, 1019}, {1078, 1020}, {1079, 1021}, {1080, 1022}, {1081, 1023}, {1082, 1024},
    {1083, 1025}, {1084, 1026}, {1085, 1027}, {1086, 1028}, {1087, 1029}, {1088, 1030}, {1089, 1031}, {1090, 1032},
    {1091, 1033}, {1092, 1034}, {1093, 1035}, {1094, 1036}, {1095, 1037}, {1096, 1038}, {1097, 1039}, {1098, 1040},
    {1099, 1041}, {1100, 1042}, {1101, 1043}, {1102, 1044}, {1103, 1045}, {1104, 1046}, {1105, 1047}, {1106, 1048},
    {1107, 1049}, {1108, 1050}, {1109, 1051}, {1110, 1052}, {1111, 1053}, {1112, 1054}, {1113, 1055}, {1114, 1056},
    {1115, 1057}, {1116, 1058}, {1117, 1059}, {1118, 1060}, {1119, 1061}, {1120, 1062}, {1121, 1063}, {1122, 1064},
    {1123, 1065}, {1124, 1066}, {1125, 1067}, {1126, 1068}, {1127, 1069}, {1128, 1070}, {1129, 1071}, {1130, 1072},
    {1131, 1073}, {1132, 1074}, {1133, 1075}, {1134, 1076}, {1135, 1077}, {1136, 1078}, {1137, 1079}, {1138, 1080},
    {1139, 1081}, {1140, 1082}, {1141, 1083}, {1142, 1084}, {1143, 1085}, {1144, 1086}, {1145, 1087}, {1146, 1088},
    {1147, 1089}, {1148, 1090}, {1149, 1091}, {1150, 1092}, {1151, 1093}, {1152, 1094}, {1153, 1095}, {1154, 1096},
    {1155, 1097}, {1156, 1098}, {1157, 1099}, {1158, 1100}, {1159, 1101}, {1160, 1102}, {1161, 1103}, {1162, 1104},
    {1163, 1105}, {1164, 1106}, {1165, 1107}, {1166, 1108}, {1167, 1109}, {1168, 1110}, {1169, 1111}, {1170, 1111},
    {1171, 1112}, {1172, 1113}, {1173, 1114}, {1174, 1115}, {1175, 1116}, {1176, 1117}, {1177, 1118}, {1178, 1119},
    {1179, 1120}, {1180, 1121}, {1181, 1122}, {1182, 1123}, {1183, 1124}, {1184, 1125}, {1185, 1126}, {1186, 1127},
    {1187, 1128}, {1188, 1129}, {1189, 1130}, {1190, 1131}, {1191, 1132}, {1192, 1133}, {1193, 1134}, {1194, 1135},
    {1195, 1136}, {1196, 1137}, {1197, 1138}, {1198, 1139}, {1199, 1140}, {1200, 1141}, {1201, 1142}, {1202, 1143},
    {1203, 1144}, {1204, 1139}, {1205, 1140}, {1206, 1141}, {1207, 1142}, {1208, 1143}, {1209, 1144}, {1210, 1145},
    {1211, 1146}, {1212, 1147}, {1213, 1148}, {1214, 1149}, {1215, 1150}, {1216, 1151}, {1217, 1152}, {1218, 1153},
    {1219, 1154}, {1220, 1155}, {1221, 1156}, {1222, 1157}, {1223, 1158}, {1224, 1159}, {1225, 1160}, {1226, 1161},
    {1227, 1162}, {1228, 1163}, {1229, 1164}, {1230, 1165}, {1231, 1166}, {1232, 1167}, {1233, 1168}, {1234, 1169},
    {1235, 1170}, {1236, 1171}, {1237, 1172}, {1238, 1173}, {1239, 1174}, {1240, 1175}, {1241, 1176}, {1242, 1177},
    {1243, 1178}, {1244, 1179}, {1245, 1180}, {1246, 1181}, {1247, 1182}, {1248, 1183}, {1249, 1184}, {1250, 1185},
    {1251, 1186}, {1252, 1187}, {1253, 1188}, {1254, 1189}, {1255, 1190}, {1256, 1191}, {1257, 1192}, {1258, 1193},
    {1259, 1194}, {1260, 1195}, {1261, 1196}, {1262, 1197}, {1263, 1198}, {1264, 1199}, {1265, 1200}, {1266, 1201},
    {1267, 1202}, {1268, 1203}, {1269, 1204}, {1270, 1205}, {1272, 1206}, {1273, 1207}, {1274, 1208}, {1275, 1209},
    {1276, 1210}, {1277, 1211}, {1278, 1212}, {1279, 1213}, {1280, 1214}, {1281, 1215}, {1282, 1216}, {1283, 1217},
    {1284, 1218}, {1285, 1219}, {1286, 1220}, {1287, 1221}, {1288, 1222}, {1289, 1223}, {1290, 1224}, {1291, 1225},
    {1292, 1226}, {1293, 1227}, {1294, 1228}, {1295, 1229}, {1296, 1230}, {1297, 1231}, {1298, 1232}, {1299, 1233},
    {1300, 1234}, {1301, 1235}, {1302, 1236}, {1303, 1237}, {1304, 1238}, {1305, 1239}, {1306, 1240}, {1307, 1241},
    {1308, 1242}, {1309, 1243}, {1310, 1244}, {1311, 1245}, {1312, 1246}, {1313, 1247}, {1314, 1248}, {1315, 1249},
    {1316, 1250}, {1317, 1251}, {1318, 1252}, {1319, 1253}, {1320, 1254}, {1321, 1255}, {1322, 1256}, {1323, 1257},
    {1324, 1258}, {1325, 1259}, {1326, 1260}, {1327, 1261}, {1328, 1262}, {1329, 1263}, {1330, 1264}, {1331, 1265},
    {1332, 1266}, {1333, 1267}, {1334, 1268}, {1335, 1269}, {1336, 1270}, {1337, 1271}, {1338, 1272}, {1339, 1273},
    {1340, 1274}, {1341, 1275}, {1342, 1276}, {1343, 1277}, {1344, 1278}, {1345, 1279}, {1346, 1280}, {1347, 1281},
    {1348, 1282}, {1349, 1283}, {1350, 1284}, {1351, 1285}, {1352, 1286}, {1353, 1287}, {1354, 1288}, {1355, 1289},
    {1356, 1290}, {1357, 1291}, {1358, 1292}, {1359, 1293}, {1360, 1294}, {1361, 1295}, {1362, 1296}, {1363, 1297},
    {1364, 1298}, {1365, 1299}, {1366, 1300}, {1367, 1301}, {1368, 1302}, {1369, 1303}, {1370, 1304}, {1371, 1305},
    {1372, 1306}, {1373, 1307}, {1374, 1308}, {1375, 1309}, {1376, 1310}, {1377, 1311}, {1378, 1311}, {1379, 1312},
    {1380, 1313}, {1381, 1314}, {1382, 1315}, {1383, 1316}, {1384, 1317}, {1385, 1318}, {1386, 1319}, {1387, 1320},
    {1388, 1321}, {1389, 1322}, {1390, 1323}, {1391, 1324}, {1392, 1325}, {1393, 1326}, {1394, 1327}, {1395, 1328},
    {1396, 1329}, {1397, 1330}, {1398, 1331}, {1399, 1332}, {1400, 1333}, {1401, 1334}, {1402, 1335}, {1403, 1336},
    {1404, 1337}, {1405, 1338}, {1406, 1339}, {1407, 1340}, {1408, 1341}, {1409, 1342}, {1410, 1343}, {1411, 1344},
    {1412, 1345}, {1413, 1346}, {1414, 1347}, {1415, 1348}, {1416, 1349}, {1417, 1350}, {1418, 1351}, {1419, 1352},
    {1420, 1353}, {1421, 1354}, {1422, 1355}, {1423, 1356}, {1424, 1357}, {1425, 1358}, {1426, 1359}, {1427, 1360},
    {1428, 1361}, {1429, 1362}, {1430, 1363}, {1431, 1364}, {1432, 1365}, {1433, 1366}, {1434, 1367}, {1435, 1368},
    {1436, 1369}, {1437, 1370}, {1438, 1371}, {1439, 1372}, {1440, 1373}, {1441, 1374}, {1442, 1375}, {1443, 1376},
    {1444, 1377}, {1445, 1378}, {1446, 1379}, {1447, 1380}, {1448, 1381}, {1449, 1382}, {1450, 1383}, {1451, 1384},
    {1452, 1385}, {1453, 1386}, {1454, 1387}, {1455, 1388}, {1456, 1389}, {1457, 1390}, {1458, 1391}, {1460, 1392},
    {1461, 1392}, {1462, 1393}, {1463, 1394}, {1464, 1395}, {1465, 1396}, {1466, 1397}, {1467, 1398}, {1468, 1399},
    {1469, 1400}, {1470, 1401}, {1471, 1402}, {1472, 1403}, {1473, 1404}, {1474, 1405}, {1475, 1406}, {1476, 1407},
    {1477, 1408}, {1478, 1409}, {1479, 1410}, {1480, 1411}, {1481, 1412}, {1482, 1413}, {1483, 1414}, {1484, 1415},
    {1485, 1416}, {1486, 1417}, {1487, 1418}, {1488, 1419}, {1489, 1420}, {1490, 1421}, {1491, 1422}, {1492, 1423},
    {1493, 1424}, {1494, 1425}, {1495, 1426}, {1496, 1427}, {1497, 1428}, {1498, 1429}, {1499, 1430}, {1500, 1430},
    {1501, 1431}, {1502, 1432}, {1503, 1433}, {1504, 1434}, {1505, 1435}, {1506, 1436}, {1507, 1437}, {1508, 1438},
    {1509, 1439}, {1510, 1440}, {1511, 1441}, {1512, 1442}, {1513, 1443}, {1514, 1444}, {1515, 1445}, {1516, 1446},
    {1517, 1447}, {1518, 1448}, {1519, 1449}, {1520, 1450}, {1521, 1451}, {1522, 1452}, {1523, 1453}, {1524, 1454},
    {1525, 1455}, {1526, 1456}, {1527, 1457}, {1528, 1458}, {1529, 1459}, {1530, 1460}, {1531, 1461}, {1532, 1462},
    {1533, 1463}, {1534, 1464}, {1535, 1465}, {1536, 1466}, {1537, 1467}, {1538, 1468}, {1539, 1469}, {1540, 1470},
    {1541, 1471}, {1542, 1472}, {1543, 1473}, {1544, 1474}, {1545, 1475}, {1546, 1476}, {1547, 1477}, {1548, 1478},
    {1549, 1479}, {1550, 1480}, {1551, 1481}, {1552, 1482}, {1553, 1483}, {1554, 1484}, {1555, 1485}, {1556, 1486},
    {1557, 1487}, {1558, 1488}, {1559, 1489}, {1560, 1490}, {1561, 1491}, {1562, 1492}, {1563, 1493}, {1564, 1494},
    {1565, 1495}, {1566, 1496}, {1567, 1497}, {1568, 1498}, {1569, 1499}, {1570, 1500}, {1571, 1501}, {1572, 1502},
    {1573, 1503}, {1574, 1504}, {1575, 1505}, {1576, 1506}, {1577, 1507}, {1578, 1508}, {1579, 1509}, {1580, 1510},
    {1581, 1511}, {1582, 1512}, {1583, 1513}, {1584, 1514}, {1585, 1515}, {1586, 1516}, {1587, 1517}, {1588, 1518},
    {1589, 1519}, {1590, 1520}, {1591, 1521}, {1592, 1522}, {1593, 1523}, {1594, 1524}, {1595, 1525}, {1596, 1526},
    {1597, 1527}, {1598, 1528}, {1599, 1529}, {1600, 1530}, {1601, 1531}, {1602, 1532}, {1603, 1533}, {1604, 1534},
    {1605, 1535}, {1606, 1536}, {1607, 1537}, {1608, 1538}, {1609, 1539}, {1610, 1540}, {1611, 1541}, {1612, 1542},
    {1613, 1543}, {1614, 1544}, {1615, 1545}, {1616, 1546}, {1617, 1547}, {1618, 1548}, {1619, 1549}, {1620, 1550},
    {1621, 1551}, {1622, 1552}, {1623, 1553}, {1624, 1554}, {1625, 1555}, {1626, 1556}, {1627, 1554}, {1628, 1557},
    {1629, 1558}, {1630, 1559}, {1631, 1560}, {1632, 1561}, {1633, 1562}, {1634, 1563}, {1635, 1564}, {1636, 1565},
    {1637, 1566}, {1638, 1567}, {1639, 1568}, {1640, 1569}, {1641, 1570}, {1642, 1571}, {1643, 1572}, {1644, 1573},
    {1645, 1574}, {1646, 1574}, {1647, 1575}, {1648, 1576}, {1649, 1577}, {1650, 1578}, {1651, 1579}, {1652, 1580},
    {1653, 1581}, {1654, 1582}, {1655, 1583}, {1656, 1584}, {1657, 1585}, {1658, 1586}, {1659, 1586}, {1660, 1587},
    {1661, 1588}, {1662, 1589}, {1663, 1590}, {1664, 1591}, {1665, 1592}, {1666, 1593}, {1667, 1594}, {1668, 1595},
    {1669, 1596}, {1670, 1597}, {1671, 1598}, {1672, 1599}, {1673, 1600}, {1674, 1601}, {1675, 1602}, {1676, 1603},
    {1677, 1604}, {1678, 1605}, {1679, 1606}, {1680, 1607}, {1681, 1608}, {1682, 1609}, {1683, 1609}, {1684, 1610},
    {1685, 1611}, {1686, 1612}, {1687, 1613}, {1688, 1614}, {1689, 1615}, {1690, 1616}, {1691, 1617}, {1692, 1618},
    {1693, 1619}, {1694, 1620}, {1695, 1621}, {1696, 1622}, {1697, 1623}, {1698, 1624}, {1699, 1625}, {1700, 1626},
    {1701, 1627}, {1702, 1628}, {1703, 1629}, {1704, 1630}, {1705, 1631}, {1706, 1632}, {1707, 1633}, {1708, 1634},
    {1709, 1635}, {1710, 1636}, {1711, 1637}, {1712, 1638}, {1713, 1639}, {1714, 1640}, {1715, 1641}, {1716, 1642},
    {1717, 1643}, {1718, 1644}, {1719, 1645}, {1720, 1646}, {1721, 1647}, {1722, 1648}, {1723, 1649}, {1724, 1650},
    {1725, 1651}, {1726, 1652}, {1727, 1653}, {1728, 1654}, {1729, 1655}, {1730, 1656}, {1731, 1657}, {1732, 1658},
    {1733, 1659}, {1734, 1660}, {1735, 1661}, {1736, 1662}, {1737, 1663}, {1738, 1664}, {1739, 1665}, {1740, 1666},
    {1741, 1667}, {1742, 1668}, {1743, 1669}, {1744, 1670}, {1745, 1671}, {1746, 1672}, {1747, 1673}, {1748, 1674},
    {1749, 1675}, {1750, 1676}, {1751, 1677}, {1752, 1678}, {1753, 1679}, {1754, 1680}, {1755, 1681}, {1756, 1682},
    {1757, 1683}, {1758, 1684}, {1759, 1685}, {1760, 1686}, {1761, 1687}, {1762, 1688}, {1763, 1689}, {1764, 1690},
    {1765, 1691}, {1766, 1692}, {1767, 1693}, {1768, 1694}, {1769, 1695}, {1770, 1696}, {1771, 1697}, {1772, 1698},
    {1773, 1699}, {1774, 1700}, {1775, 1701}, {1776, 1702}, {1777, 1703}, {1778, 1704}, {1779, 1705}, {1780, 1706},
    {1781, 1707}, {1782, 1708}, {1783, 1709}, {1784, 1710}, {1785, 1711}, {1786, 1712}, {1787, 1574}, {1788, 1574},
    {1789, 1713}, {1790, 1714}, {1791, 1715}, {1792, 1716}, {1793, 1717}, {1794, 1718}, {1795, 1719}, {1796, 1720},
    {1797, 1721}, {1798, 1722}, {1799, 1723}, {1800, 1724}, {1801, 1725}, {1802, 1726}, {1803, 1727}, {1804, 1728},
    {1805, 1729}, {1806, 1730}, {1807, 1731}, {1808, 1732}, {1809, 1733}, {1810, 1734}, {1811, 1735}, {1812, 1736},
    {1813, 1737}, {1814, 1738}, {1815, 1739}, {1816, 1740}, {1817, 1741}, {1818, 1742}, {1819, 1743}, {1820, 1744},
    {1821, 1745}, {1822, 1746}, {1823, 1747}, {1824, 1748}, {1825, 1749}, {1826, 1750}, {1827, 1751}, {1828, 1752},
    {1829, 1747}, {1830, 1753}, {1833, 1754}, {1835, 1755}, {1836, 1756}, {1837, 5}, {1838, 1757}, {1839, 1758},
    {1840, 1759}, {1841, 1760}, {1842, 1761}, {1843, 1762}, {1844, 1763}, {1845, 1764}, {1846, 1765}, {1847, 1766},
    {1848, 1767}, {1849, 1768}, {1850, 1769}, {1851, 1770}, {1852, 1771}, {1853, 1772}, {1854, 1773}, {1855, 1774},
    {1856, 1775}, {1857, 1776}, {1859, 1777}, {1860, 1778}, {1861, 1779}, {1862, 1780}, {1863, 1781}, {1864, 1782},
    {1865, 1783}, {1866, 1784}, {1867, 1785}, {1868, 1786}, {1869, 1787}, {1870, 1788}, {1871, 1789}, {1872, 1790},
    {1873, 1791}, {1874, 1788}, {1875, 1792}, {1876, 1793}, {1877, 1794}, {1878, 1795}, {1879, 1796}, {1880, 1797},
    {1881, 1798}, {1882, 1799}, {1883, 1800}, {1884, 1801}, {1885, 1802}, {1886, 1803}, {1887, 1804}, {1888, 1805},
    {1889, 1806}, {1890, 1807}, {1891, 1808}, {1892, 1809}, {1893, 1810}, {1894, 1811}, {1895, 1812}, {1896, 1813},
    {1897, 1814}, {1898, 1815}, {1899, 1816}, {1900, 1817}, {1901, 1816}, {1902, 1818}, {1903, 1819}, {1904, 1820},
    {1905, 1821}, {1906, 1822}, {1907, 1823}, {1908, 1824}, {1909, 1825}, {1910, 1826}, {1911, 1827}, {1912, 1828},
    {1913, 1829}, {1914, 1830}, {1915, 1831}, {1916, 1832}, {1917, 1833}, {1918, 1834}, {1919, 1835}, {1920, 1836},
    {1921, 1837}, {1922, 1838}, {1923, 1839}, {1924, 1840}, {1925, 1841}, {1926, 1842}, {1927, 1843}, {1928, 1844},
    {1930, 1845}, {1931, 1846}, {1932, 1847}, {1933, 1848}, {1934, 1848}, {1935, 1849}, {1936, 1850}, {1937, 1851},
    {1938, 1852}, {1939, 1853}, {1940, 1854}, {1941, 1855}, {1942, 1856}, {1943, 1857}, {1944, 1858}, {1945, 1859},
    {1946, 1860}, {1947, 1861}, {1948, 1862}, {1949, 1863}, {1950, 1864}, {1951, 1865}, {1952, 1866}, {1953, 1867},
    {1954, 1868}, {1955, 1869}, {1956, 1870}, {1957, 1871}, {1958, 1872}, {1959, 1873}, {1960, 1874}, {1961, 1875},
    {1962, 1876}, {1963, 1877}, {1964, 1878}, {1965, 1879}, {1966, 1880}, {1967, 1881}, {1968, 1882}, {1969, 1883},
    {1970, 1690}, {1971, 1691}, {1972, 1884}, {1973, 1885}, {1974, 1886}, {1975, 1887}, {1976, 1888}, {1977, 1889},
    {1978, 1890}, {1979, 1891}, {1980, 1892}, {1981, 1893}, {1982, 1894}, {1983, 1895}, {1984, 1896}, {1985, 988},
    {1986, 1897}, {1987, 1898}, {1988, 1899}, {1989, 1900}, {1990, 1901}, {1991, 1902}, {1992, 1903}, {1993, 918},
    {1994, 1904}, {1995, 1905}, {1996, 1906}, {1997, 1907}, {1998, 1908}, {1999, 1909}, {2000, 1910}, {2001, 1911},
    {2002, 1912}, {2003, 1913}, {2004, 1914}, {2005, 1915}, {2006, 1916}, {2007, 1917}, {2008, 1918}, {2009, 1919},
    {2010, 1920}, {2011, 1921}, {2012, 1922}, {2013, 1923}, {2014, 1924}, {2015, 1925}, {2016, 1926}, {2017, 1927},
    {2018, 1928}, {2019, 1929}, {2020, 1930}, {2021, 1931}, {2022, 1932}, {2023, 1933}, {2024, 1934}, {2025, 1935},
    {2026, 1936}, {2027, 1937}, {2028, 1938}, {2029, 1939}, {2030, 1940}, {2031, 1941}, {2032, 1942}, {2033, 1943},
    {2034, 1944}, {2035, 1945}, {2036, 1946}, {2037, 1947}, {2038, 1948}, {2039, 1949}, {2040, 1950}, {2041, 1951},
    {2042, 1952}, {2043, 1953}, {2044, 1954}, {2045, 1955}, {2046, 1956}, {2047, 1957}, {2048, 1958}, {2049, 1959},
    {2050, 1960}, {2051, 1961}, {2052, 1962}, {2053, 1963}, {2054, 1964}, {2055, 1965}, {2056, 1966}, {2057, 1967},
    {2058, 1968}, {2059, 1969}, {2060, 1970}, {2061, 1971}, {2062, 1972}, {2063, 1973}, {2064, 1974}, {2065, 1975},
    {2066, 1976}, {2067, 1977}, {2068, 1978}, {2069, 1979}, {2070, 1980}, {2071, 1981}, {2072, 1982}, {2073, 1983},
    {2074, 1984}, {2075, 1985}, {2076, 1986}, {2077, 1987}, {2078, 1988}, {2079, 1989}, {2080, 1990}, {2081, 1991},
    {2082, 1992}, {2083, 1993}, {2084, 1994}, {2085, 1995}, {2086, 1996}, {2087, 1997}, {2088, 1998}, {2089, 1999},
    {2090, 2000}, {2091, 2001}, {2092, 2002}, {2093, 1904}, {2094, 1905}, {2095, 1906}, {2096, 1907}, {2097, 2003},
    {2098, 2004}, {2099, 2005}, {2100, 2006}, {2101, 2007}, {2102, 2008}, {2103, 2009}, {2104, 2010}, {2105, 2011},
    {2106, 2012}, {2107, 2013}, {2108, 2014}, {2109, 2015}, {2110, 2016}, {2111, 2017}, {2112, 2018}, {2113, 2003},
    {2114, 2004}, {2115, 2005}, {2116, 2006}, {2117, 2011}, {2118, 2012}, {2119, 2013}, {2120, 2014}, {2121, 2015},
    {2122, 2016}, {2123, 2017}, {2124, 2018}, {2125, 2019}, {2126, 2020}, {2127, 2021}, {2128, 2022}, {2129, 2023},
    {2130, 2024}, {2131, 2019}, {2132, 2020}, {2133, 2021}, {2134, 2022}, {2135, 2023}, {2136, 2024}, {2137, 2025},
    {2138, 2026}, {2139, 2027}, {2140, 2028}, {2141, 2029}, {2142, 2030}, {2143, 2031}, {2144, 2032}, {2145, 2033},
    {2146, 2034}, {2147, 2035}, {2148, 2036}, {2149, 2037}, {2150, 2038}, {2151, 2039}, {2152, 2040}, {2153, 2041},
    {2154, 2042}, {2155, 2043}, {2156, 2044}, {2157, 2045}, {2158, 2046}, {2159, 2047}, {2160, 2048}, {2161, 2049},
    {2162, 2050}, {2163, 2051}, {2164, 2052}, {2165, 2053}, {2166, 2054}, {2167, 2055}, {2168, 2056}, {2169, 2057},
    {2170, 2058}, {2171, 2059}, {2172, 2060}, {2173, 2061}, {2174, 2062}, {2175, 2063}, {2176, 2064}, {2177, 2065},
    {2178, 2066}, {2179, 2067}, {2180, 2068}, {2181, 2069}, {2182, 2070}, {2183, 2071}, {2184, 2072}, {2185, 2073},
    {2186, 2074}, {2187, 2075}, {2188, 2076}, {2189, 2077}, {2190, 2078}, {2191, 2079}, {2192, 2080}, {2193, 2081},
    {2194, 2082}, {2195, 2083}, {2196, 2084}, {2197, 2085}, {2198, 2086}, {2199, 2087}, {2200, 2088}, {2201, 2089},
    {2202, 2090}, {2203, 2091}, {2204, 2092}, {2205, 2093}, {2206, 2094}, {2207, 2095}, {2208, 2096}, {2209, 2097},
    {2210, 2098}, {2211, 2099}, {2212, 2100}, {2213, 2101}, {2214, 2102}, {2215, 2103}, {2216, 2104}, {2217, 2105},
    {2218, 2106}, {2219, 2107}, {2220, 2108}, {2221, 2109}, {2222, 2110}, {2223, 2111}, {2224, 2112}, {2225, 2113},
    {2226, 2114}, {2227, 2115}, {2228, 2116}, {2229, 2117}, {2230, 2118}, {2231, 2119}, {2232, 2120}, {2233, 2121},
    {2234, 2122}, {2235, 2123}, {2236, 2124}, {2237, 2125}, {2238, 2126}, {2239, 2127}, {2240, 2128}, {2241, 2129},
    {2242, 2130}, {2243, 2131}, {2244, 2132}, {2245, 2133}, {2246, 2134}, {2247, 2135}, {2248, 2136}, {2249, 2137},
    {2250, 2138}, {2251, 2139}, {2252, 2140}, {2253, 2141}, {2254, 2142}, {2255, 2143}, {2256, 2144}, {2257, 2145},
    {2258, 2146}, {2259, 2147}, {2260, 2148}, {2261, 2149}, {2262, 2150}, {2263, 2151}, {2264, 2152}, {2265, 2153},
    {2266, 2154}, {2267, 2155}, {2268, 2156}, {2269, 2157}, {2270, 2158}, {2271, 2159}, {2272, 2160}, {2273, 2161},
    {2274, 2162}, {2275, 2163}, {2276, 2164}, {2277, 2165}, {2278, 2166}, {2279, 2167}, {2280, 2168}, {2281, 2169},
    {2282, 2170}, {2283, 2171}, {2284, 2172}, {2285, 2173}, {2286, 2174}, {2287, 2175}, {2288, 2176}, {2289, 2177},
    {2290, 2178}, {2291, 2179}, {2292, 2180}, {2293, 2181}, {2294, 2182}, {2295, 2183}, {2296, 2184}, {2297, 2185},
    {2298, 2186}, {2299, 2187}, {2300, 2188}, {2301, 2189}, {2302, 2190}, {2303, 2191}, {2304, 2192}, {2305, 2193},
    {2306, 2194}, {2307, 2195}, {2308, 2196}, {2309, 2197}, {2310, 2198}, {2311, 2199}, {2312, 2200}, {2313, 2201},
    {2314, 2202}, {2315, 2203}, {2316, 2204}, {2317, 2205}, {2318, 2206}, {2319, 2207}, {2320, 2208}, {2321, 2209},
    {2322, 2210}, {2323, 2211}, {2324, 2212}, {2325, 2213}, {2326, 2214}, {2327, 2215}, {2328, 2216}, {2329, 2217},
    {2330, 2218}, {2331, 2219}, {2332, 2220}, {2333, 2221}, {2334, 2222}, {2335, 2223}, {2336, 2224}, {2337, 2225},
    {2338, 2226}, {2339, 2227}, {2340, 2228}, {2341, 2229}, {2342, 2230}, {2343, 2231}, {2344, 2232}, {2345, 2233},
    {2346, 2234}, {2347, 2235}, {2348, 2236}, {2349, 2237}, {2350, 2238}, {2351, 2239}, {2352, 2240}, {2353, 2241},
    {2354, 2242}, {2355, 2243}, {2356, 2244}, {2357, 2245}, {2358, 2246}, {2359, 2247}, {2360, 2248}, {2361, 2249},
    {2362, 2250}, {2363, 2251}, {2364, 2252}, {2365, 2253}, {2366, 2254}, {2367, 2255}, {2368, 2256}, {2369, 2257},
    {2370, 2258}, {2371, 2259}, {2372, 2260}, {2373, 2261}, {2374, 2262}, {2375, 2263}, {2376, 2264}, {2377, 2265},
    {2378, 2266}, {2379, 2267}, {2380, 2268}, {2381, 2269}, {2382, 2270}, {2383, 2271}, {2384, 2272}, {2385, 2273},
    {2386, 2274}, {2387, 2275}, {2388, 2276}, {2389, 2277}, {2390, 2278}, {2391, 2279}, {2392, 2280}, {2393, 2281},
    {2394, 2282}, {2395, 2283}, {2396, 2284}, {2397, 2285}, {2398, 2286}, {2399, 2287}, {2400, 2288}, {2401, 2289},
    {2402, 2290}, {2403, 2291}, {2404, 2292}, {2405, 2293}, {2406, 2294}, {2407, 2295}, {2408, 2296}, {2409, 2297},
    {2410, 2298}, {2411, 2299}, {2412, 2300}, {2413, 2301}, {2414, 2302}, {2415, 2303}, {2416, 2304}, {2417, 2305},
    {2418, 2306}, {2419, 2307}, {2420, 2308}, {2421, 2309}, {2422, 2310}, {2423, 2311}, {2424, 2312}, {2425, 2313},
    {2426, 2314}, {2427, 2315}, {2428, 2316}, {2429, 2317}, {2430, 2318}, {2431, 2319}, {2432, 2320}, {2433, 2321},
    {2434, 2322}, {2435, 2323}, {2436, 2324}, {2437, 2325}, {2438, 2326}, {2439, 2327}, {2440, 2328}, {2441, 2329},
    {2442, 2330}, {2443, 2331}, {2444, 2332}, {2445, 2333}, {2446, 2334}, {2447, 2335}, {2448, 2336}, {2449, 2337},
    {2450, 2338}, {2451, 2339}, {2452, 2340}, {2453, 2341}, {2454, 2342}, {2455, 2343}, {2456, 2344}, {2457, 2345},
    {2458, 2346}, {2459, 2347}, {2460, 2348}, {2461, 2349}, {2462, 2350}, {2463, 2351}, {2464, 2352}, {2465, 2353},
    {2466, 2354}, {2467, 2355}, {2468, 2356}, {2469, 2357}, {2470, 2358}, {2471, 2359}, {2472, 2360}, {2473, 2361},
    {2474, 2362}, {2475, 2363}, {2476, 2364}, {2477, 2365}, {2478, 2366}, {2479, 2367}, {2480, 2368}, {2481, 2369},
    {2482, 2370}, {2483, 2371}, {2484, 2372}, {2485, 2373}, {2486, 2374}, {2487, 2375}, {2488, 2376}, {2489, 2377},
    {2490, 2378}, {2491, 2379}, {2492, 2380}, {2493, 2381}, {2494, 2382}, {2495, 2383}, {2496, 2384}, {2497, 2385},
    {2498, 2386}, {2499, 2387}, {2500, 2388}, {2501, 2389}, {2502, 2390}, {2503, 2391}, {2504, 2392}, {2505, 2393},
    {2506, 2394}, {2507, 2395}, {2508, 2396}, {2509, 2397}, {2510, 2398}, {2511, 2399}, {2512, 2400}, {2513, 2401},
    {2514, 2402}, {2515, 2403}, {2516, 2404}, {2517, 2405}, {2518, 2406}, {2519, 2407}, {2520, 2408}, {2521, 2409},
    {2522, 2410}, {2523, 2411}, {2524, 2412}, {2525, 2413}, {2526, 2414}, {2527, 2415}, {2528, 2416}, {2529, 2417},
    {2530, 2418}, {2531, 2419}, {2532, 2420}, {2533, 2421}, {2534, 2422}, {2535, 2423}, {2536, 2424}, {2537, 2425},
    {2538, 2426}, {2539, 2427}, {2540, 2428}, {2541, 2429}, {2542, 2430}, {2543, 2431}, {2544, 2432}, {2545, 2433},
    {2546, 2434}, {2547, 2435}, {2548, 2436}, {2549, 2437}, {2550, 2438}, {2551, 2439}, {2552, 2440}, {2553, 2441},
    {2554, 2442}, {2555, 1198}, {2556, 2443}, {2557, 2444}, {2558, 2445}, {2559, 2446}, {2560, 2447}, {2561, 2448},
    {2562, 2449}, {2563, 2450}, {2564, 2451}, {2565, 2452}, {2566, 2453}, {2567, 2454}, {2568, 2455}, {2569, 2456},
    {2570, 2457}, {2571, 2458}, {2572, 2459}, {2573, 2460}, {2574, 2461}, {2575, 2462}, {2576, 2463}, {2577, 2464},
    {2578, 2465}, {2579, 2466}, {2580, 2467}, {2581, 2468}, {2582, 2469}, {2583, 2470}, {2584, 2471}, {2585, 2472},
    {2586, 2473}, {2587, 2474}, {2588, 2475}, {2589, 2476}, {2590, 2477}, {2591, 2478}, {2592, 2479}, {2593, 2480},
    {2594, 2481}, {2595, 2482}, {2596, 2483}, {2597, 2484}, {2598, 2485}, {2599, 2486}, {2600, 2487}, {2601, 2488},
    {2602, 2489}, {2603, 2490}, {2604, 2491}, {2605, 2492}, {2606, 2493}, {2607, 2494}, {2608, 2495}, {2609, 2496},
    {2610, 2497}, {2611, 2498}, {2612, 2499}, {2613, 2500}, {2614, 2501}, {2615, 92}, {2616, 93}, {2617, 2502},
    {2618, 2503}, {2619, 2504}, {2620, 2505}, {2621, 2506}, {2622, 2507}, {2623, 2508}, {2624, 2509}, {2625, 2510},
    {2626, 2511}, {2627, 2512}, {2628, 2513}, {2629, 2514}, {2630, 2515}, {2631, 2516}, {2632, 2517}, {2633, 2518},
    {2634, 2519}, {2635, 2520}, {2636, 2521}, {2637, 2522}, {2638, 2523}, {2639, 2524}, {2640, 2525}, {2641, 2526},
    {2642, 2527}, {2643, 2528}, {2644, 2529}, {2645, 2530}, {2646, 2531}, {2647, 2532}, {2648, 2533}, {2649, 2534},
    {2650, 2535}, {2651, 2536}, {2652, 2537}, {2653, 2538}, {2654, 2539}, {2655, 2540}, {2656, 2541}, {2657, 2542},
    {2658, 2543}, {2659, 2544}, {2660, 2545}, {2661, 2546}, {2662, 2547}, {2663, 2548}, {2664, 2549}, {2665, 2550},
    {2666, 2551}, {2667, 2552}, {2668, 2553}, {2669, 2554}, {2670, 2555}, {2671, 2556}, {2672, 2557}, {2673, 2558},
    {2674, 2559}, {2675, 2560}, {2676, 2561}, {2677, 2562}, {2678, 2563}, {2679, 2564}, {2680, 2565}, {2681, 2566},
    {2682, 2567}, {2683, 2568}, {2684, 2569}, {2685, 2570}, {2686, 2571}, {2687, 2572}, {2688, 2573}, {2689, 2574},
    {2690, 2572}, {2691, 2575}, {2692, 2576}, {2693, 2577}, {2694, 2578}, {2695, 2579}, {2696, 2580}, {2697, 2581},
    {2698, 2582}, {2699, 2583}, {2700, 2584}, {2701, 2585}, {2702, 2586}, {2703, 2587}, {2704, 2588}, {2705, 2589},
    {2706, 2590}, {2707, 2591}, {2708, 2592}, {2709, 2593}, {2710, 2594}, {2711, 2595}, {2712, 2596}, {2713, 2597},
    {2714, 2598}, {2715, 2599}, {2716, 2600}, {2717, 2601}, {2718, 2602}, {2719, 2603}, {2720, 2604}, {2721, 2605},
    {2722, 2606}, {2723, 2607}, {2724, 2608}, {2725, 2609}, {2726, 2610}, {2727, 2611}, {2728, 2612}, {2729, 2613},
    {2730, 2614}, {2731, 2615}, {2732, 2616}, {2733, 2617}, {2734, 2618}, {2735, 2619}, {2736, 2620}, {2737, 2621},
    {2738, 2622}, {2739, 2623}, {2740, 2624}, {2741, 2625}, {2742, 2626}, {2743, 2627}, {2744, 2628}, {2745, 2629},
    {2746, 2630}, {2747, 2631}, {2748, 2632}, {2749, 2633}, {2750, 2634}, {2751, 2635}, {2752, 2636}, {2753, 2637},
    {2754, 2638}, {2755, 2639}, {2756, 2640}, {2757, 2641}, {2758, 2642}, {2759, 2643}, {2760, 2644}, {2761, 2645},
    {2762, 2646}, {2763, 2647}, {2764, 2648}, {2765, 2649}, {2766, 2650}, {2767, 2651}, {2768, 2652}, {2769, 2653},
    {2770, 2654}, {2771, 2655}, {2772, 2656}, {2773, 2657}, {2774, 2658}, {2775, 2659}, {2776, 2660}, {2777, 2661},
    {2778, 2662}, {2779, 2663}, {2780, 2664}, {2781, 2665}, {2782, 2666}, {2783, 2667}, {2784, 2668}, {2785, 2669},
    {2786, 2670}, {2787, 2671}, {2788, 2672}, {2789, 2673}, {2790, 2674}, {2791, 2675}, {2792, 2676}, {2793, 2677},
    {2794, 2678}, {2795, 2679}, {2796, 2680}, {2797, 2681}, {2798, 2682}, {2799, 2683}, {2800, 2684}, {2801, 2685},
    {2802, 2686}, {2803, 2687}, {2804, 2688}, {2805, 2689}, {2806, 2690}, {2807, 2691}, {2808, 2692}, {2809, 2693},
    {2810, 2694}, {2811, 2695}, {2812, 2696}, {2813, 2697}, {2814, 2698}, {2815, 2699}, {2816, 2700}, {2817, 2701},
    {2818, 2702}, {2819, 2703}, {2820, 2704}, {2821, 2705}, {2822, 2706}, {2823, 2707}, {2824, 2708}, {2825, 2709},
    {2826, 2710}, {2827, 2711}, {2828, 2712}, {2829, 2713}, {2830, 2714}, {2831, 2715}, {2832, 2716}, {2833, 2717},
    {2834, 2718}, {2835, 2719}, {2836, 2720}, {2837, 2721}, {2838, 2722}, {2839, 2723}, {2840, 2724}, {2841, 2725},
    {2842, 2726}, {2843, 2727}, {2844, 2728}, {2845, 2729}, {2846, 2730}, {2847, 2731}, {2848, 2732}, {2849, 2733},
    {2850, 2734}, {2851, 2735}, {2852, 2736}, {2853, 2737}, {2854, 2738}, {2855, 2739}, {2856, 2740}, {2857, 2741},
    {2858, 2742}, {2859, 2743}, {2860, 2744}, {2861, 2745}, {2862, 2746}, {2863, 2747}, {2864, 2748}, {2865, 2749},
    {2866, 2750}, {2867, 2751}, {2868, 2752}, {2869, 2753}, {2870, 2754}, {2871, 2755}, {2872, 2756}, {2873, 2757},
    {2874, 2758}, {2875, 2759}, {2876, 2760}, {2877, 2761}, {2878, 2762}, {2879, 2763}, {2880, 2764}, {2881, 2765},
    {2882, 2766}, {2883, 2767}, {2884, 2768}, {2885, 2769}, {2886, 2770}, {2887, 2771}, {2888, 2772}, {2889, 2773},
    {2890, 2774}, {2891, 2775}, {2892, 2776}, {2893, 2777}, {2894, 2778}, {2895, 2779}, {2896, 2780}, {2897, 2781},
    {2898, 2782}, {2899, 2783}, {2900, 2784}, {2901, 2785}, {2902, 2786}, {2903, 2787}, {2904, 2788}, {2905, 2789},
    {2906, 2790}, {2907, 2791}, {2908, 2792}, {2909, 2793}, {2910, 2794}, {2911, 2795}, {2912, 2796}, {2913, 2797},
    {2914, 2798}, {2915, 2799}, {2916, 2800}, {2917, 2801}, {2918, 2802}, {2919, 2803}, {2920, 2804}, {2921, 2805},
    {2922, 2806}, {2923, 2807}, {2924, 2808}, {2925, 2809}, {2926, 2810}, {2927, 2811}, {2928, 2809}, {2929, 2812},
    {2930, 633}, {2931, 2813}, {2932, 2814}, {2933, 2815}, {2934, 2816}, {2935, 2817}, {2936, 2818}, {2937, 2819},
    {2938, 2820}, {2939, 2821}, {2940, 2822}, {2941, 2823}, {2942, 2824}, {2943, 2825}, {2944, 2826}, {2945, 2827},
    {2946, 2828}, {2947, 2829}, {2948, 2830}, {2949, 2831}, {2950, 2832}, {2951, 2833}, {2952, 2834}, {2953, 2835},
    {2954, 2836},
};
const int32_t builtinPendingRowCount = 2921;

const BuiltinPendingGroup builtinPendingGroups[] = {
    {pi0, nullptr, nullptr, "resetTIMEDT"},
    {pi1, nullptr, nullptr, "isRecentPlatform"},
    {pi2, nullptr, nullptr, "getGFLOPS"},
    {pi3, nullptr, nullptr, "isRetina"},
    {pi4, nullptr, nullptr, "isHighRes"},
    {pi5, nullptr, nullptr, "isWindows"},
    {pi6, nullptr, nullptr, "setAlphaTest"},
    {pi7, nullptr, nullptr, "setAlphaBlending"},
    {pi8, nullptr, nullptr, "setZBuffer"},
    {pi9, nullptr, nullptr, "setCullOFF"},
    {pi10, nullptr, nullptr, "setCCW"},
    {pi11, nullptr, nullptr, "setCW"},
    {pi12, nullptr, nullptr, "actualCloneCullOFF"},
    {pi13, nullptr, nullptr, "actualCloneCullCCW"},
    {pi14, nullptr, nullptr, "actualCloneCullCW"},
    {pi15, nullptr, nullptr, "setRender"},
    {pi16, nullptr, nullptr, "setStencil"},
    {pi17, nullptr, nullptr, "clearStencil"},
    {pi18, nullptr, nullptr, "clearZBuffer"},
    {pi19, nullptr, nullptr, "clearRender"},
    {pi20, nullptr, nullptr, "clearRenderRGBA"},
    {pi21, nullptr, nullptr, "both"},
    {pi22, nullptr, nullptr, "render"},
    {pi23, nullptr, nullptr, "setZBias"},
    {pi24, nullptr, nullptr, "setMachineState"},
    {pi25, nullptr, nullptr, "flush"},
    {pi26, nullptr, nullptr, "forceTreeStencilShadows"},
    {pi27, nullptr, nullptr, "setTexture"},
    {pi28, nullptr, nullptr, "setTextureOff"},
    {pi29, nullptr, nullptr, "setVRSingleEyeDraw"},
    {pi30, nullptr, nullptr, "getVRDecal"},
    {pi31, nullptr, nullptr, "getVREye"},
    {pi32, nullptr, nullptr, "setDayNight"},
    {pi33, nullptr, nullptr, "arrayShake"},
    {pi34, nullptr, nullptr, "arrayMaxSort"},
    {pi35, nullptr, nullptr, "arrayMinSort"},
    {pi36, nullptr, nullptr, "setDistancePerspective"},
    {pi37, nullptr, nullptr, "getVRHandsPosition"},
    {pi38, nullptr, nullptr, "getVRHandsInfos"},
    {pi39, nullptr, nullptr, "getVRHandMatrix"},
    {pi40, nullptr, nullptr, "getVRHandMatrixOrientation"},
    {pi41, nullptr, nullptr, "getVRHandEulers"},
    {pi42, nullptr, nullptr, "focusXYZ"},
    {pi43, nullptr, nullptr, "followClone"},
    {pi44, nullptr, nullptr, "cameraAdded"},
    {pi45, nullptr, nullptr, "targetAdded"},
    {pi46, nullptr, nullptr, "cameraViewUpdate"},
    {pi47, nullptr, nullptr, "camera"},
    {pi48, nullptr, nullptr, "cameraPosition"},
    {pi49, nullptr, nullptr, "setXYDep"},
    {pi50, nullptr, nullptr, "setZoom"},
    {pi51, nullptr, nullptr, "getXCamera"},
    {pi52, nullptr, nullptr, "getYCamera"},
    {nullptr, pf53, nullptr, "getZoomCamera"},
    {pi54, nullptr, nullptr, "mouseButton"},
    {pi55, nullptr, nullptr, "mouseButtonDoubleClic"},
    {pi56, nullptr, nullptr, "mouseWheel"},
    {pi57, nullptr, nullptr, "mouseOff"},
    {pi58, nullptr, nullptr, "xMouse"},
    {pi59, nullptr, nullptr, "yMouse"},
    {pi60, nullptr, nullptr, "hasGamePad"},
    {pi61, nullptr, nullptr, "xVirtual"},
    {pi62, nullptr, nullptr, "yVirtual"},
    {pi63, nullptr, nullptr, "xRender"},
    {pi64, nullptr, nullptr, "yRender"},
    {pi65, nullptr, nullptr, "mouseCenter"},
    {pi66, nullptr, nullptr, "mouseCursor"},
    {pi67, nullptr, nullptr, "number"},
    {pi68, nullptr, nullptr, "alphaNum"},
    {pi69, nullptr, nullptr, "keyState"},
    {pi70, nullptr, nullptr, "pad"},
    {pi71, nullptr, nullptr, "unPad"},
    {pi72, nullptr, nullptr, "gamerPad"},
    {pi73, nullptr, nullptr, "joystick"},
    {pi74, nullptr, nullptr, "keyboardGet"},
    {pi75, nullptr, nullptr, "keyboardSet"},
    {pi76, nullptr, nullptr, "isKeyDown"},
    {pi77, nullptr, nullptr, "isKeyEdit"},
    {pi78, nullptr, nullptr, "keyRelease"},
    {pi79, nullptr, nullptr, "toggleVirtualKeyboard"},
    {pi80, nullptr, nullptr, "doVirtualKeyboard"},
    {pi81, nullptr, nullptr, "FocusXYZ"},
    {pi82, nullptr, nullptr, "goldSynchroParams"},
    {pi83, nullptr, nullptr, "goldSynchro"},
    {pi84, nullptr, nullptr, "goldSynchroCord1"},
    {pi85, nullptr, nullptr, "goldSynchroCord2"},
    {pi86, nullptr, nullptr, "goldSynchroCord3"},
    {pi87, nullptr, nullptr, "goldSynchroCord4"},
    {pi88, nullptr, nullptr, "goldSynchroCord5"},
    {pi89, nullptr, nullptr, "goldSynchroBeat"},
    {pi90, nullptr, nullptr, "goldSynchroBeatTime"},
    {nullptr, pf91, nullptr, "goldSynchroOsc"},
    {pi92, nullptr, nullptr, "getTrackPattern"},
    {pi93, nullptr, nullptr, "getTrackRow"},
    {pi94, nullptr, nullptr, "ShaderSampleBumpy"},
    {pi95, nullptr, nullptr, "FSRShader"},
    {pi96, nullptr, nullptr, "FSRShaderSharpness"},
    {pi97, nullptr, nullptr, "createShader"},
    {pi98, nullptr, nullptr, "createShaderNormal"},
    {pi99, nullptr, nullptr, "createShaderMorph"},
    {pi100, nullptr, nullptr, "createShaderTree"},
    {pi101, nullptr, nullptr, "createShaderQuads"},
    {pi102, nullptr, nullptr, "createShaderFromString"},
    {pi103, nullptr, nullptr, "createShaderFromStringNormal"},
    {pi104, nullptr, nullptr, "createShaderFromStringMorph"},
    {pi105, nullptr, nullptr, "createShaderFromStringTree"},
    {pi106, nullptr, nullptr, "createShaderFromStringQuads"},
    {pi107, nullptr, nullptr, "freeShader"},
    {pi108, nullptr, nullptr, "freeAllShaders"},
    {pi109, nullptr, nullptr, "setShaderReference"},
    {pi110, nullptr, nullptr, "restoreShaderReference"},
    {pi111, nullptr, nullptr, "resetWorldShaderContext"},
    {pi112, nullptr, nullptr, "resetAddedShaderContext"},
    {pi113, nullptr, nullptr, "resetMaterialShaderContext"},
    {pi114, nullptr, nullptr, "setShadowMapSizeVarName"},
    {pi115, nullptr, nullptr, "getShadowMapOne"},
    {pi116, nullptr, nullptr, "getShadowMapFourty"},
    {pi117, nullptr, nullptr, "setWorldVSParam"},
    {pi118, nullptr, nullptr, "setAddedVSParam"},
    {pi119, nullptr, nullptr, "setWorldPSParam"},
    {pi120, nullptr, nullptr, "setAddedPSParam"},
    {pi121, nullptr, nullptr, "setWorldShaderContextZBuffer"},
    {pi122, nullptr, nullptr, "setAddedShaderContextZBuffer"},
    {pi123, nullptr, nullptr, "setWorldShaderContextZBufferMapping"},
    {pi124, nullptr, nullptr, "setAddedShaderContextZBufferMapping"},
    {pi125, nullptr, nullptr, "setAddedShaderContextEdgesDG"},
    {pi126, nullptr, nullptr, "setWorldShaderContextAmbient"},
    {pi127, nullptr, nullptr, "setWorldShaderContextAmbientNull"},
    {pi128, nullptr, nullptr, "setWorldShaderContextLightSpotMapping"},
    {pi129, nullptr, nullptr, "setWorldShaderContextLight"},
    {pi130, nullptr, nullptr, "setWorldShaderContextDaylight"},
    {pi131, nullptr, nullptr, "setWorldShaderContextLightAndAmbient"},
    {pi132, nullptr, nullptr, "setWorldShaderContextLightShadowOne"},
    {pi133, nullptr, nullptr, "setWorldShaderContextLightShadowFourty"},
    {pi134, nullptr, nullptr, "setWorldShaderContextLightShadowSpotlight"},
    {pi135, nullptr, nullptr, "setWorldShaderContextLightShadowSpot"},
    {pi136, nullptr, nullptr, "setAddedShaderContextAmbient"},
    {pi137, nullptr, nullptr, "setAddedShaderContextAmbientNull"},
    {pi138, nullptr, nullptr, "setAddedShaderContextLightSpotMapping"},
    {pi139, nullptr, nullptr, "setAddedShaderContextLight"},
    {pi140, nullptr, nullptr, "setAddedShaderContextDaylight"},
    {pi141, nullptr, nullptr, "setAddedShaderContextLightAndAmbient"},
    {pi142, nullptr, nullptr, "setAddedShaderContextLightShadowOne"},
    {pi143, nullptr, nullptr, "setAddedShaderContextLightShadowFourty"},
    {pi144, nullptr, nullptr, "setAddedShaderContextLightShadowSpotlight"},
    {pi145, nullptr, nullptr, "setAddedShaderContextLightShadowSpot"},
    {pi146, nullptr, nullptr, "resetMaterialShaderContext"},
    {pi147, nullptr, nullptr, "setMaterialShaderContextAmbient"},
    {pi148, nullptr, nullptr, "setMaterialShaderContextLightSpotMapping"},
    {pi149, nullptr, nullptr, "setMaterialShaderContextLight"},
    {pi150, nullptr, nullptr, "setMaterialShaderContextDaylight"},
    {pi151, nullptr, nullptr, "setMaterialShaderContextLightAndAmbient"},
    {pi152, nullptr, nullptr, "setMaterialShaderContextLightShadowOne"},
    {pi153, nullptr, nullptr, "setMaterialShaderContextLightShadowFourty"},
    {pi154, nullptr, nullptr, "setMaterialShaderContextLightShadowSpotlight"},
    {pi155, nullptr, nullptr, "setMaterialShaderContextLightShadowSpot"},
    {pi156, nullptr, nullptr, "setMaterialShaderContextZBuffer"},
    {pi157, nullptr, nullptr, "setMaterialShaderContextEdgesDG"},
    {pi158, nullptr, nullptr, "setMaterialShaderContextZBufferMapping"},
    {pi159, nullptr, nullptr, "setReflectionParameterAll"},
    {pi160, nullptr, nullptr, "setReflectionParameter"},
    {pi161, nullptr, nullptr, "setQuadFlip"},
    {pi162, nullptr, nullptr, "setQuadShader"},
    {pi163, nullptr, nullptr, "resetQuadShader"},
    {pi164, nullptr, nullptr, "setShaderTexture"},
    {pi165, nullptr, nullptr, "setVertexShaderTexture"},
    {pi166, nullptr, nullptr, "setShaderTextureShadowMap"},
    {pi167, nullptr, nullptr, "activatePublicVariables"},
    {pi168, nullptr, nullptr, "setFloatPublic"},
    {pi169, nullptr, nullptr, "setVectorPublic"},
    {pi170, nullptr, nullptr, "setVectorXYZPublic"},
    {pi171, nullptr, nullptr, "setVectorXYZWPublic"},
    {pi172, nullptr, nullptr, "setFloat"},
    {pi173, nullptr, nullptr, "setVector"},
    {pi174, nullptr, nullptr, "setVectorXYZ"},
    {pi175, nullptr, nullptr, "setVectorXYZW"},
    {pi176, nullptr, nullptr, "setDynamicLightParams"},
    {pi177, nullptr, nullptr, "setDynamicLightParamsNames"},
    {pi178, nullptr, nullptr, "setMatrix"},
    {pi179, nullptr, nullptr, "setArrayVector"},
    {pi180, nullptr, nullptr, "setArrayMatrix"},
    {pi181, nullptr, nullptr, "setWorldViewProj"},
    {pi182, nullptr, nullptr, "setWorld"},
    {pi183, nullptr, nullptr, "setViewProj"},
    {pi184, nullptr, nullptr, "setViewProjTex"},
    {pi185, nullptr, nullptr, "setView"},
    {pi186, nullptr, nullptr, "setInverseView"},
    {pi187, nullptr, nullptr, "setInverseViewProj"},
    {pi188, nullptr, nullptr, "setViewport"},
    {pi189, nullptr, nullptr, "setReflection"},
    {pi190, nullptr, nullptr, "setProcessReflection"},
    {pi191, nullptr, nullptr, "setAspect"},
    {pi192, nullptr, nullptr, "setOrthoProj"},
    {pi193, nullptr, nullptr, "setCameraTarget"},
    {pi194, nullptr, nullptr, "getMatrixCameraTarget"},
    {pi195, nullptr, nullptr, "setCameraTargetView"},
    {pi196, nullptr, nullptr, "setMatrixWorldId"},
    {pi197, nullptr, nullptr, "setProjection"},
    {pi198, nullptr, nullptr, "setProjectionXY"},
    {pi199, nullptr, nullptr, "setOrthoProjection"},
    {pi200, nullptr, nullptr, "setAssociation"},
    {pi201, nullptr, nullptr, "setNewAssociation"},
    {nullptr, pf202, nullptr, "getDesktopScale"},
    {nullptr, pf203, nullptr, "getScreenScale"},
    {pi204, nullptr, nullptr, "getSurfaceSize"},
    {nullptr, pf205, nullptr, "getScreenInches"},
    {nullptr, pf206, nullptr, "getScreenDPI"},
    {pi207, nullptr, nullptr, "getScreenX"},
    {pi208, nullptr, nullptr, "getScreenY"},
    {pi209, nullptr, nullptr, "getScreenWidth"},
    {pi210, nullptr, nullptr, "getScreenHeight"},
    {nullptr, pf211, nullptr, "getQ"},
    {pi212, nullptr, nullptr, "inverseMatrix"},
    {pi213, nullptr, nullptr, "tranposeMatrix"},
    {pi214, nullptr, nullptr, "inverse3x3Matrix"},
    {pi215, nullptr, nullptr, "getView"},
    {pi216, nullptr, nullptr, "getProjection"},
    {pi217, nullptr, nullptr, "getViewport"},
    {pi218, nullptr, nullptr, "shadowMatrixProjection"},
    {pi219, nullptr, nullptr, "planeMatrixProjection"},
    {pi220, nullptr, nullptr, "frustumMatrixProjection"},
    {pi221, nullptr, nullptr, "getLightWorld"},
    {pi222, nullptr, nullptr, "getLightAdded"},
    {nullptr, pf223, nullptr, "sup"},
    {nullptr, pf224, nullptr, "inf"},
    {nullptr, pf225, nullptr, "interval"},
    {nullptr, pf226, nullptr, "tanh"},
    {nullptr, pf227, nullptr, "sinh"},
    {nullptr, pf228, nullptr, "cosh"},
    {nullptr, pf229, nullptr, "modf"},
    {nullptr, pf230, nullptr, "fact"},
    {nullptr, pf231, nullptr, "exp"},
    {nullptr, pf232, nullptr, "log"},
    {nullptr, pf233, nullptr, "acos"},
    {nullptr, pf234, nullptr, "asin"},
    {nullptr, pf235, nullptr, "atan"},
    {nullptr, pf236, nullptr, "atan2"},
    {nullptr, pf237, nullptr, "floor"},
    {nullptr, pf238, nullptr, "round"},
    {nullptr, pf239, nullptr, "fract"},
    {nullptr, pf240, nullptr, "pow"},
    {nullptr, pf241, nullptr, "inv"},
    {nullptr, pf242, nullptr, "square"},
    {nullptr, pf243, nullptr, "triangular"},
    {nullptr, pf244, nullptr, "Added"},
    {nullptr, pf245, nullptr, "Scene"},
    {nullptr, pf246, nullptr, "World"},
    {nullptr, pf247, nullptr, "dirac"},
    {pi248, nullptr, nullptr, "setReflectionEffectDetails"},
    {pi249, nullptr, nullptr, "setWaterEffectLevel"},
    {pi250, nullptr, nullptr, "setWaterEffectLOD"},
    {pi251, nullptr, nullptr, "setWaterEffectScaling"},
    {pi252, nullptr, nullptr, "setWaterEffect"},
    {pi253, nullptr, nullptr, "setWaterEffectDetails"},
    {pi254, nullptr, nullptr, "setWaterEffectAspect"},
    {pi255, nullptr, nullptr, "setWaterEffectReset"},
    {pi256, nullptr, nullptr, "setWaterEffectWave"},
    {pi257, nullptr, nullptr, "setWaterEffectMove"},
    {pi258, nullptr, nullptr, "setWaterEffectSpeed"},
    {pi259, nullptr, nullptr, "setWaterEffectHypnosis"},
    {pi260, nullptr, nullptr, "setWaterEffectSpeedSecond"},
    {pi261, nullptr, nullptr, "setWaterEffectHypnosisSecond"},
    {pi262, nullptr, nullptr, "setDayLightSpot"},
    {pi263, nullptr, nullptr, "setDayLightScale"},
    {pi264, nullptr, nullptr, "activateFourtyProbe"},
    {pi265, nullptr, nullptr, "freeObsoleteDataTexture"},
    {pi266, nullptr, nullptr, "renderAddedToTexture"},
    {pi267, nullptr, nullptr, "getDataSecondary"},
    {pi268, nullptr, nullptr, "initProbe"},
    {pi269, nullptr, nullptr, "freeProbe"},
    {pi270, nullptr, nullptr, "setDataSecondaryToProbe"},
    {pi271, nullptr, nullptr, "createEnvMapFromProbe"},
    {pi272, nullptr, nullptr, "createEnvMapFromProbeFlip"},
    {pi273, nullptr, nullptr, "modifyTextureWithProbe"},
    {pi274, nullptr, nullptr, "createTextureWithProbe"},
    {pi275, nullptr, nullptr, "modifyTextureWithReflection"},
    {pi276, nullptr, nullptr, "createTextureWithReflection"},
    {pi277, nullptr, nullptr, "realtimeSecondaryProbe"},
    {pi278, nullptr, nullptr, "realtimeSecondaryProbeOwner"},
    {pi279, nullptr, nullptr, "realtimeSecondaryTetraProbe"},
    {pi280, nullptr, nullptr, "realtimeSecondaryTetraProbeOwner"},
    {pi281, nullptr, nullptr, "modifyTextureWithProbeOwner"},
    {pi282, nullptr, nullptr, "createTextureWithProbeOwner"},
    {pi283, nullptr, nullptr, "modifyTextureWithReflectionOwner"},
    {pi284, nullptr, nullptr, "createTextureWithReflectionOwner"},
    {nullptr, pf285, nullptr, "setViewWithProbe"},
    {pi286, nullptr, nullptr, "isReflection"},
    {pi287, nullptr, nullptr, "restoreViewForRendering"},
    {pi288, nullptr, nullptr, "setViewForRendering"},
    {pi289, nullptr, nullptr, "resetViewForRendering"},
    {pi290, nullptr, nullptr, "setMatrixViewForRendering"},
    {pi291, nullptr, nullptr, "setPointerXY"},
    {pi292, nullptr, nullptr, "setPointerXYWH"},
    {pi293, nullptr, nullptr, "setPointerVector"},
    {pi294, nullptr, nullptr, "getPointerVector"},
    {pi295, nullptr, nullptr, "isPointerAdded"},
    {pi296, nullptr, nullptr, "isPointerWorld"},
    {pi297, nullptr, nullptr, "getPointerNum"},
    {pi298, nullptr, nullptr, "getPointerNumFace"},
    {pi299, nullptr, nullptr, "randomTexture1"},
    {pi300, nullptr, nullptr, "randomTexture2"},
    {pi301, nullptr, nullptr, "randomShake"},
    {pi302, nullptr, nullptr, "randomReset"},
    {pi303, nullptr, nullptr, "randomRAZ"},
    {pi304, nullptr, nullptr, "randomOffset"},
    {pi305, nullptr, nullptr, "randomTextureUpdate"},
    {pi306, nullptr, nullptr, "DrawProgress"},
    {pi307, nullptr, nullptr, "DrawCustomProgress"},
    {nullptr, pf308, nullptr, "near"},
    {nullptr, pf309, nullptr, "far"},
    {pi310, nullptr, nullptr, "setFrontBackValues"},
    {pi311, nullptr, nullptr, "isAddedInsideAdded"},
    {pi312, nullptr, nullptr, "isAddedInsideWorld"},
    {pi313, nullptr, nullptr, "isWorldInsideAdded"},
    {pi314, nullptr, nullptr, "isWorldInsideWorld"},
    {pi315, nullptr, nullptr, "disableUnlightedAddedVisible"},
    {pi316, nullptr, nullptr, "isNavMesh"},
    {pi317, nullptr, nullptr, "formSelect"},
    {pi318, nullptr, nullptr, "formClear"},
    {pi319, nullptr, nullptr, "formDelPointFromIndex"},
    {pi320, nullptr, nullptr, "formGetPointFromIndex"},
    {pi321, nullptr, nullptr, "formSetPointFromIndex"},
    {pi322, nullptr, nullptr, "formSetNumberOfPointsFromIndex"},
    {pi323, nullptr, nullptr, "formSetTagFormFromIndex"},
    {pi324, nullptr, nullptr, "formNewFormFromIndex"},
    {pi325, nullptr, nullptr, "formNewForms"},
    {pi326, nullptr, nullptr, "formGetNBForms"},
    {pi327, nullptr, nullptr, "formGetFormNumber"},
    {pi328, nullptr, nullptr, "formGetCloser"},
    {pi329, nullptr, nullptr, "formSelectedNB"},
    {pi330, nullptr, nullptr, "formSelectedGetPoint"},
    {nullptr, pf331, nullptr, "formSelectedGetLen"},
    {pi332, nullptr, nullptr, "formOldNB"},
    {pi333, nullptr, nullptr, "formOldGetPoint"},
    {nullptr, pf334, nullptr, "formOldGetLen"},
    {pi335, nullptr, nullptr, "formSelectedSetPoint"},
    {pi336, nullptr, nullptr, "formSelectedSetLen"},
    {pi337, nullptr, nullptr, "formsSetView"},
    {pi338, nullptr, nullptr, "formDraw"},
    {pi339, nullptr, nullptr, "formsDraw"},
    {pi340, nullptr, nullptr, "formShaperEdit"},
    {pi341, nullptr, nullptr, "formsEditAdd"},
    {pi342, nullptr, nullptr, "formDrawGrid"},
    {pi343, nullptr, nullptr, "formsBackup"},
    {pi344, nullptr, nullptr, "formsRestore"},
    {pi345, nullptr, nullptr, "formGetPointed"},
    {pi346, nullptr, nullptr, "formGetCoo"},
    {pi347, nullptr, nullptr, "formScale"},
    {pi348, nullptr, nullptr, "formRotate"},
    {pi349, nullptr, nullptr, "formStartEdit"},
    {pi350, nullptr, nullptr, "formEndEdit"},
    {pi351, nullptr, nullptr, "formEndEditClose"},
    {pi352, nullptr, nullptr, "formsGetDEF"},
    {pi353, nullptr, nullptr, "formsSetDEF"},
    {pi354, nullptr, nullptr, "formsGetMISC"},
    {pi355, nullptr, nullptr, "formsSetMISC"},
    {pi356, nullptr, nullptr, "formsGetRAYON"},
    {pi357, nullptr, nullptr, "formsSetRAYON"},
    {pi358, nullptr, nullptr, "formCreateCircle"},
    {pi359, nullptr, nullptr, "formCreateQuad"},
    {pi360, nullptr, nullptr, "formCreateSpiral"},
    {pi361, nullptr, nullptr, "formCreateCopy"},
    {pi362, nullptr, nullptr, "formCreateTri"},
    {pi363, nullptr, nullptr, "formSubdivise"},
    {pi364, nullptr, nullptr, "formTag"},
    {pi365, nullptr, nullptr, "formsAdd"},
    {pi366, nullptr, nullptr, "formsMerge"},
    {pi367, nullptr, nullptr, "formsSubtract"},
    {pi368, nullptr, nullptr, "formInvert"},
    {pi369, nullptr, nullptr, "formSelectedNum"},
    {pi370, nullptr, nullptr, "formDelete"},
    {pi371, nullptr, nullptr, "formToggleEditNormals"},
    {pi372, nullptr, nullptr, "formsReset"},
    {pi373, nullptr, nullptr, "formsDrawNormals"},
    {pi374, nullptr, nullptr, "formsDrawPoints"},
    {pi375, nullptr, nullptr, "formsDrawCrosses"},
    {pi376, nullptr, nullptr, "setFormImageFile"},
    {pi377, nullptr, nullptr, "getFormImageFile"},
    {pi378, nullptr, nullptr, "formTranslateVertex"},
    {pi379, nullptr, nullptr, "formGetVertex"},
    {pi380, nullptr, nullptr, "formsUploadObjectExtrude"},
    {pi381, nullptr, nullptr, "formsUploadObjectExtrudeAll"},
    {pi382, nullptr, nullptr, "formsUploadObjectRev"},
    {pi383, nullptr, nullptr, "delaunayTrianglesFromPoints"},
    {nullptr, pf384, nullptr, "areaTriangle"},
    {pi385, nullptr, nullptr, "uploadAddedToScene"},
    {pi386, nullptr, nullptr, "uploadAddedToSceneAdditionnals"},
    {pi387, nullptr, nullptr, "uploadAddedToScenePlaced"},
    {pi388, nullptr, nullptr, "uploadAddedToSceneAdditionnalsPlaced"},
    {pi389, nullptr, nullptr, "replaceAddedToScene"},
    {pi390, nullptr, nullptr, "replaceAddedToSceneAdditionnals"},
    {pi391, nullptr, nullptr, "downloadAddedToScene"},
    {pi392, nullptr, nullptr, "downloadAddedToSceneAdditionnals"},
    {pi393, nullptr, nullptr, "downloadWorldToScene"},
    {pi394, nullptr, nullptr, "downloadWorldToSceneAdditionnals"},
    {pi395, nullptr, nullptr, "sceneSet"},
    {pi396, nullptr, nullptr, "sceneSetContainers"},
    {pi397, nullptr, nullptr, "sceneGet"},
    {pi398, nullptr, nullptr, "setObjectBank1"},
    {pi399, nullptr, nullptr, "setObjectBank2"},
    {pi400, nullptr, nullptr, "setObjectBank3"},
    {pi401, nullptr, nullptr, "setObjectBank4"},
    {pi402, nullptr, nullptr, "setObjectReplicate"},
    {pi403, nullptr, nullptr, "newObjectBank1"},
    {pi404, nullptr, nullptr, "newObjectBank2"},
    {pi405, nullptr, nullptr, "newObjectBank3"},
    {pi406, nullptr, nullptr, "newObjectBank4"},
    {pi407, nullptr, nullptr, "newObjectReplicate"},
    {pi408, nullptr, nullptr, "setRoll"},
    {pi409, nullptr, nullptr, "newObject"},
    {pi410, nullptr, nullptr, "newObjectWorld"},
    {pi411, nullptr, nullptr, "modifyObject"},
    {pi412, nullptr, nullptr, "newNurbs"},
    {pi413, nullptr, nullptr, "borneSup"},
    {pi414, nullptr, nullptr, "borneInf"},
    {pi415, nullptr, nullptr, "modifyNurbs"},
    {pi416, nullptr, nullptr, "newSphere"},
    {pi417, nullptr, nullptr, "newCube"},
    {pi418, nullptr, nullptr, "newGrid"},
    {pi419, nullptr, nullptr, "newTore"},
    {pi420, nullptr, nullptr, "newDuplicate"},
    {pi421, nullptr, nullptr, "scaleAdded"},
    {pi422, nullptr, nullptr, "newMarching"},
    {pi423, nullptr, nullptr, "updateMarching"},
    {pi424, nullptr, nullptr, "setMarchingOption"},
    {pi425, nullptr, nullptr, "setMarchingFX"},
    {pi426, nullptr, nullptr, "selectObject"},
    {pi427, nullptr, nullptr, "selectWorldObject"},
    {pi428, nullptr, nullptr, "setTagShadow"},
    {pi429, nullptr, nullptr, "setAddedTagShadow"},
    {pi430, nullptr, nullptr, "ToggleSuperRendu"},
    {pi431, nullptr, nullptr, "getnbVertices"},
    {pi432, nullptr, nullptr, "getnbFaces"},
    {pi433, nullptr, nullptr, "setStatus"},
    {nullptr, pf434, nullptr, "getWeight"},
    {pi435, nullptr, nullptr, "getIndex"},
    {pi436, nullptr, nullptr, "setWeight"},
    {pi437, nullptr, nullptr, "setIndex"},
    {pi438, nullptr, nullptr, "inverseOrientation"},
    {pi439, nullptr, nullptr, "setEnvMap"},
    {pi440, nullptr, nullptr, "getNormalFace"},
    {pi441, nullptr, nullptr, "getFaceV0"},
    {pi442, nullptr, nullptr, "getFaceV1"},
    {pi443, nullptr, nullptr, "getFaceV2"},
    {pi444, nullptr, nullptr, "getVertex"},
    {pi445, nullptr, nullptr, "getNormal"},
    {pi446, nullptr, nullptr, "getMap"},
    {pi447, nullptr, nullptr, "getVertexMap"},
    {pi448, nullptr, nullptr, "setVertice"},
    {pi449, nullptr, nullptr, "relaxation"},
    {pi450, nullptr, nullptr, "relaxationMesh"},
    {pi451, nullptr, nullptr, "relaxationMeshMelt"},
    {pi452, nullptr, nullptr, "setVerticeMap"},
    {pi453, nullptr, nullptr, "setFace"},
    {pi454, nullptr, nullptr, "setFaceQuad"},
    {pi455, nullptr, nullptr, "setFaceRef"},
    {pi456, nullptr, nullptr, "setFaceTag"},
    {pi457, nullptr, nullptr, "setFaceTexture"},
    {pi458, nullptr, nullptr, "setFaceTexture2"},
    {pi459, nullptr, nullptr, "getFaceTexture"},
    {pi460, nullptr, nullptr, "getFaceTexture2"},
    {pi461, nullptr, nullptr, "prepareObject"},
    {pi462, nullptr, nullptr, "default"},
    {pi463, nullptr, nullptr, "backupObject"},
    {pi464, nullptr, nullptr, "retrieveObject"},
    {pi465, nullptr, nullptr, "calculateNormals"},
    {pi466, nullptr, nullptr, "tagCoplanar"},
    {pi467, nullptr, nullptr, "tagRecurs"},
    {pi468, nullptr, nullptr, "tesselate"},
    {pi469, nullptr, nullptr, "centered"},
    {pi470, nullptr, nullptr, "boundCentered"},
    {pi471, nullptr, nullptr, "tesselateSelected"},
    {pi472, nullptr, nullptr, "RTPatch"},
    {pi473, nullptr, nullptr, "setCoo"},
    {pi474, nullptr, nullptr, "setRot"},
    {pi475, nullptr, nullptr, "vertexBuffer"},
    {pi476, nullptr, nullptr, "vertexBufferNoShadow"},
    {pi477, nullptr, nullptr, "updateVertexBuffer"},
    {pi478, nullptr, nullptr, "updateVertexBufferBlend"},
    {pi479, nullptr, nullptr, "vertexBufferBlend"},
    {pi480, nullptr, nullptr, "vertexBufferNoShadowBlend"},
    {pi481, nullptr, nullptr, "setName"},
    {pi482, nullptr, nullptr, "initKeys"},
    {pi483, nullptr, nullptr, "setVertexKey"},
    {pi484, nullptr, nullptr, "resetTag"},
    {pi485, nullptr, nullptr, "getTag"},
    {pi486, nullptr, nullptr, "getRef"},
    {pi487, nullptr, nullptr, "getPosition"},
    {pi488, nullptr, nullptr, "getRotation"},
    {pi489, nullptr, nullptr, "getMatrix"},
    {pi490, nullptr, nullptr, "getAmbient"},
    {pi491, nullptr, nullptr, "getAmbientSecond"},
    {pi492, nullptr, nullptr, "getLightCloser"},
    {pi493, nullptr, nullptr, "getSecondLightCloser"},
    {pi494, nullptr, nullptr, "getCamera"},
    {pi495, nullptr, nullptr, "getTarget"},
    {pi496, nullptr, nullptr, "getCameraBasic"},
    {pi497, nullptr, nullptr, "getTargetBasic"},
    {pi498, nullptr, nullptr, "getCameraIntrinsics"},
    {pi499, nullptr, nullptr, "getVectorIntrinsics"},
    {pi500, nullptr, nullptr, "getMatrixWorld"},
    {pi501, nullptr, nullptr, "getNumberLights"},
    {pi502, nullptr, nullptr, "getBSPDayLight"},
    {pi503, nullptr, nullptr, "getBSPLight"},
    {pi504, nullptr, nullptr, "getWOInsider"},
    {pi505, nullptr, nullptr, "getWOStatus"},
    {pi506, nullptr, nullptr, "getLightColor"},
    {pi507, nullptr, nullptr, "getLightPosition"},
    {nullptr, pf508, nullptr, "getLightAttenuation"},
    {nullptr, pf509, nullptr, "getLightRange"},
    {pi510, nullptr, nullptr, "setLightColor"},
    {pi511, nullptr, nullptr, "setLightPosition"},
    {pi512, nullptr, nullptr, "setLightAttenuation"},
    {pi513, nullptr, nullptr, "setLightRange"},
    {pi514, nullptr, nullptr, "setLight"},
    {pi515, nullptr, nullptr, "setFallOffDynamicLight"},
    {pi516, nullptr, nullptr, "setVarsLights"},
    {pi517, nullptr, nullptr, "drawEnvMappingInLight"},
    {pi518, nullptr, nullptr, "lightDrawThresold"},
    {pi519, nullptr, nullptr, "drawLight"},
    {pi520, nullptr, nullptr, "drawLightWithRange"},
    {pi521, nullptr, nullptr, "drawSpotLight"},
    {pi522, nullptr, nullptr, "drawSpotLightWithRange"},
    {pi523, nullptr, nullptr, "drawSpotMap"},
    {pi524, nullptr, nullptr, "drawSpotMapWithRange"},
    {pi525, nullptr, nullptr, "drawEachEnviro"},
    {pi526, nullptr, nullptr, "drawEnviro"},
    {pi527, nullptr, nullptr, "setTextureEnviro"},
    {pi528, nullptr, nullptr, "setEnviroPrecalc"},
    {pi529, nullptr, nullptr, "getUnderwaterColor"},
    {pi530, nullptr, nullptr, "getDayLightColor"},
    {pi531, nullptr, nullptr, "getDayLightVector"},
    {pi532, nullptr, nullptr, "setAmbient"},
    {pi533, nullptr, nullptr, "setAmbientSecond"},
    {pi534, nullptr, nullptr, "setPrimaryAmbient"},
    {pi535, nullptr, nullptr, "setPrimaryAmbientSecond"},
    {pi536, nullptr, nullptr, "setUnderwaterColor"},
    {pi537, nullptr, nullptr, "setDayLightColor"},
    {pi538, nullptr, nullptr, "setDayLightVector"},
    {pi539, nullptr, nullptr, "setCameraV"},
    {pi540, nullptr, nullptr, "setTargetV"},
    {pi541, nullptr, nullptr, "getAddedScriptTag"},
    {pi542, nullptr, nullptr, "isDynamicLight"},
    {pi543, nullptr, nullptr, "setDynamicLight"},
    {nullptr, pf544, nullptr, "getDynamicLightAttenuation"},
    {pi545, nullptr, nullptr, "getDynamicLightPosition"},
    {pi546, nullptr, nullptr, "getDynamicLightColor"},
    {pi547, nullptr, nullptr, "getDynamicLightWorldPosition"},
    {pi548, nullptr, nullptr, "isSecondDynamicLight"},
    {pi549, nullptr, nullptr, "setSecondDynamicLight"},
    {nullptr, pf550, nullptr, "getSecondDynamicLightAttenuation"},
    {pi551, nullptr, nullptr, "getSecondDynamicLightPosition"},
    {pi552, nullptr, nullptr, "getSecondDynamicLightColor"},
    {pi553, nullptr, nullptr, "getSecondDynamicLightWorldPosition"},
    {pi554, nullptr, nullptr, "mkdir"},
    {pi555, nullptr, nullptr, "chdir"},
    {pi556, nullptr, nullptr, "getdir"},
    {pi557, nullptr, nullptr, "interface"},
    {pi558, nullptr, nullptr, "webRegisterCreate"},
    {pi559, nullptr, nullptr, "webRegisterJoin"},
    {pi560, nullptr, nullptr, "webUnregister"},
    {pi561, nullptr, nullptr, "webUpdateInfo"},
    {pi562, nullptr, nullptr, "webRequest"},
    {pi563, nullptr, nullptr, "webRequestBasic"},
    {pi564, nullptr, nullptr, "webPublicIP"},
    {nullptr, nullptr, pc565, "netname"},
    {nullptr, nullptr, pc566, "netnb"},
    {nullptr, nullptr, pc567, "netIP"},
    {nullptr, nullptr, pc568, "netok"},
    {nullptr, nullptr, pc569, "netmask"},
    {nullptr, nullptr, pc570, "netserver"},
    {nullptr, nullptr, pc571, "netconnect"},
    {nullptr, nullptr, pc572, "netprotocol"},
    {nullptr, nullptr, pc573, "netclose"},
    {nullptr, nullptr, pc574, "netcheck"},
    {nullptr, nullptr, pc575, "netipstr"},
    {nullptr, nullptr, pc576, "netrecv"},
    {nullptr, nullptr, pc577, "netrecvStr"},
    {nullptr, nullptr, pc578, "netsendStr"},
    {nullptr, nullptr, pc579, "netsend"},
    {nullptr, nullptr, pc580, "netsendto"},
    {nullptr, nullptr, pc581, "netsendtoStr"},
    {nullptr, nullptr, pc582, "netsendlarge"},
    {nullptr, nullptr, pc583, "netgetlargesize"},
    {nullptr, nullptr, pc584, "netgetlargedata"},
    {nullptr, nullptr, pc585, "netwait"},
    {nullptr, nullptr, pc586, "netsynchro"},
    {nullptr, nullptr, pc587, "netbroadcast"},
    {nullptr, nullptr, pc588, "netbroadcastsetname"},
    {nullptr, nullptr, pc589, "netbroadcastclient"},
    {nullptr, nullptr, pc590, "netbroadcastend"},
    {nullptr, nullptr, pc591, "netbroadcastclientend"},
    {nullptr, nullptr, pc592, "netbroadcastget"},
    {nullptr, nullptr, pc593, "netbroadcastgetlist"},
    {nullptr, nullptr, pc594, "netbroadcastgetlistnames"},
    {nullptr, nullptr, pc595, "join"},
    {nullptr, nullptr, pc596, "downloadWEBFile"},
    {pi597, nullptr, nullptr, "bufferStoreObjectWorld"},
    {pi598, nullptr, nullptr, "bufferReadObjectWorld"},
    {pi599, nullptr, nullptr, "bufferReadObjectWorldNum"},
    {pi600, nullptr, nullptr, "bufferStoreObjectAdded"},
    {pi601, nullptr, nullptr, "bufferReadObjectAdded"},
    {pi602, nullptr, nullptr, "bufferReadObjectAddedNum"},
    {pi603, nullptr, nullptr, "bufferGetInt"},
    {nullptr, pf604, nullptr, "bufferGetFloat"},
    {pi605, nullptr, nullptr, "bufferSetInt"},
    {pi606, nullptr, nullptr, "bufferSetFloat"},
    {pi607, nullptr, nullptr, "bufferSetObjectTextureOffset"},
    {pi608, nullptr, nullptr, "bufferSetCharPtr"},
    {pi609, nullptr, nullptr, "bufferGetCharPtr"},
    {pi610, nullptr, nullptr, "strcompare"},
    {pi611, nullptr, nullptr, "strset"},
    {pi612, nullptr, nullptr, "sprintfd"},
    {pi613, nullptr, nullptr, "sprintfs"},
    {pi614, nullptr, nullptr, "sprintff"},
    {pi615, nullptr, nullptr, "setStrInt"},
    {pi616, nullptr, nullptr, "setStrEngInt"},
    {pi617, nullptr, nullptr, "addStrInt"},
    {pi618, nullptr, nullptr, "addStrEngInt"},
    {pi619, nullptr, nullptr, "setStrFloat"},
    {pi620, nullptr, nullptr, "setStrEngFloat"},
    {pi621, nullptr, nullptr, "stradd"},
    {pi622, nullptr, nullptr, "strcompareofs"},
    {pi623, nullptr, nullptr, "strarraycompare"},
    {pi624, nullptr, nullptr, "getStringDico"},
    {pi625, nullptr, nullptr, "setMotDico"},
    {pi626, nullptr, nullptr, "getMotDico"},
    {pi627, nullptr, nullptr, "getMotDicoOfs"},
    {pi628, nullptr, nullptr, "getTruncMotDicoOfs"},
    {pi629, nullptr, nullptr, "initDico"},
    {pi630, nullptr, nullptr, "initArrayDico"},
    {pi631, nullptr, nullptr, "scanInt"},
    {nullptr, pf632, nullptr, "scanFloat"},
    {pi633, nullptr, nullptr, "strClean"},
    {pi634, nullptr, nullptr, "getVariableIndex"},
    {pi635, nullptr, nullptr, "getVariableGlobaleIndex"},
    {pi636, nullptr, nullptr, "setMemi"},
    {pi637, nullptr, nullptr, "setMemf"},
    {pi638, nullptr, nullptr, "setgMemi"},
    {pi639, nullptr, nullptr, "setgMemf"},
    {pi640, nullptr, nullptr, "copyMemi"},
    {pi641, nullptr, nullptr, "copyMemf"},
    {pi642, nullptr, nullptr, "copygMemi"},
    {pi643, nullptr, nullptr, "copygMemf"},
    {pi644, nullptr, nullptr, "getPtr"},
    {pi645, nullptr, nullptr, "getFunctionPtr"},
    {pi646, nullptr, nullptr, "setMemoryi"},
    {pi647, nullptr, nullptr, "setMemoryf"},
    {pi648, nullptr, nullptr, "copyMemory"},
    {nullptr, nullptr, pc649, "bubbleSort"},
    {pi650, nullptr, nullptr, "spriteReset"},
    {pi651, nullptr, nullptr, "spriteAdd"},
    {pi652, nullptr, nullptr, "spriteId"},
    {nullptr, pf653, nullptr, "spriteGetWidth"},
    {nullptr, pf654, nullptr, "spriteGetHeight"},
    {nullptr, pf655, nullptr, "spriteGetWidthById"},
    {nullptr, pf656, nullptr, "spriteGetHeightById"},
    {pi657, nullptr, nullptr, "spriteDraw"},
    {pi658, nullptr, nullptr, "spriteDrawRot"},
    {pi659, nullptr, nullptr, "spriteDrawId"},
    {pi660, nullptr, nullptr, "spriteDrawRotId"},
    {pi661, nullptr, nullptr, "sceneIdWorld"},
    {pi662, nullptr, nullptr, "sceneIdAdded"},
    {pi663, nullptr, nullptr, "setCurrentPath"},
    {pi664, nullptr, nullptr, "insideAddFile"},
    {pi665, nullptr, nullptr, "filenameRelative"},
    {pi666, nullptr, nullptr, "filenameExtension"},
    {pi667, nullptr, nullptr, "fileReadText"},
    {pi668, nullptr, nullptr, "fileOpen"},
    {pi669, nullptr, nullptr, "fileOpenPath"},
    {pi670, nullptr, nullptr, "fileOpenTemporary"},
    {pi671, nullptr, nullptr, "fileTemporary"},
    {pi672, nullptr, nullptr, "fileClose"},
    {pi673, nullptr, nullptr, "fileExists"},
    {pi674, nullptr, nullptr, "fileRead"},
    {pi675, nullptr, nullptr, "fullPathFileExist"},
    {pi676, nullptr, nullptr, "temporaryFileExists"},
    {pi677, nullptr, nullptr, "fileGetS"},
    {pi678, nullptr, nullptr, "filePutS"},
    {pi679, nullptr, nullptr, "fileScan"},
    {pi680, nullptr, nullptr, "fileWrite"},
    {pi681, nullptr, nullptr, "fileSeek"},
    {pi682, nullptr, nullptr, "fileSize"},
    {pi683, nullptr, nullptr, "blockRead"},
    {pi684, nullptr, nullptr, "blockWrite"},
    {pi685, nullptr, nullptr, "fileReadClonesData"},
    {pi686, nullptr, nullptr, "fileWriteClonesData"},
    {pi687, nullptr, nullptr, "fileReadMachineState"},
    {pi688, nullptr, nullptr, "fileWriteMachineState"},
    {pi689, nullptr, nullptr, "fileReadMachineStateZlib"},
    {pi690, nullptr, nullptr, "fileWriteMachineStateZlib"},
    {pi691, nullptr, nullptr, "memReadMachineStateZlib"},
    {pi692, nullptr, nullptr, "memWriteMachineStateZlib"},
    {pi693, nullptr, nullptr, "logScript"},
    {pi694, nullptr, nullptr, "fileReadMachineStateExcept"},
    {pi695, nullptr, nullptr, "fileWriteMachineStateExcept"},
    {pi696, nullptr, nullptr, "fileReadLinkedLists"},
    {pi697, nullptr, nullptr, "fileWriteLinkedLists"},
    {pi698, nullptr, nullptr, "temporaryFilename"},
    {pi699, nullptr, nullptr, "Compress"},
    {pi700, nullptr, nullptr, "Uncompress"},
    {pi701, nullptr, nullptr, "RedUvizuzClean"},
    {pi702, nullptr, nullptr, "RedUvizuzAdd"},
    {pi703, nullptr, nullptr, "RedUvizuzDo"},
    {pi704, nullptr, nullptr, "SceneClean"},
    {pi705, nullptr, nullptr, "backupSceneData"},
    {pi706, nullptr, nullptr, "restoreSceneData"},
    {pi707, nullptr, nullptr, "cleanSceneData"},
    {pi708, nullptr, nullptr, "createVertexBufferAdded"},
    {pi709, nullptr, nullptr, "recreateVertexBufferAddedFaceNormals"},
    {pi710, nullptr, nullptr, "recreateVertexBufferFaceNormals"},
    {pi711, nullptr, nullptr, "createSurfaceAdded"},
    {pi712, nullptr, nullptr, "setAddedEnvTexture"},
    {pi713, nullptr, nullptr, "setAddedGlass"},
    {pi714, nullptr, nullptr, "setAddedEnvMapping"},
    {pi715, nullptr, nullptr, "setAddedBasic"},
    {pi716, nullptr, nullptr, "setAddedSecondary"},
    {pi717, nullptr, nullptr, "setColorQuad"},
    {pi718, nullptr, nullptr, "setColorQuadRGBA"},
    {pi719, nullptr, nullptr, "setColorQuad2"},
    {pi720, nullptr, nullptr, "setColorQuadRGBA2"},
    {pi721, nullptr, nullptr, "drawBrouillard"},
    {nullptr, pf722, nullptr, "calculateExposition"},
    {pi723, nullptr, nullptr, "globalFSR"},
    {pi724, nullptr, nullptr, "quadExposure"},
    {pi725, nullptr, nullptr, "QuadExposure"},
    {pi726, nullptr, nullptr, "quadFSRExposure"},
    {pi727, nullptr, nullptr, "QuadFSRExposure"},
    {pi728, nullptr, nullptr, "quadFSR"},
    {pi729, nullptr, nullptr, "QuadFSR"},
    {pi730, nullptr, nullptr, "quadFSRDim"},
    {pi731, nullptr, nullptr, "QuadFSRDim"},
    {pi732, nullptr, nullptr, "quadBase"},
    {pi733, nullptr, nullptr, "QuadNA"},
    {pi734, nullptr, nullptr, "QuadGradient"},
    {pi735, nullptr, nullptr, "QuadFour"},
    {pi736, nullptr, nullptr, "Quad"},
    {pi737, nullptr, nullptr, "QuadBlend"},
    {pi738, nullptr, nullptr, "QuadBlendColor"},
    {pi739, nullptr, nullptr, "QuadZ"},
    {pi740, nullptr, nullptr, "QuadBlendZ"},
    {pi741, nullptr, nullptr, "QuadBlendZNoMapNoTex"},
    {pi742, nullptr, nullptr, "QuadBlendColorZ"},
    {pi743, nullptr, nullptr, "QuadRotBlendColorZ"},
    {pi744, nullptr, nullptr, "QuadRotBlendColor"},
    {pi745, nullptr, nullptr, "QuadRotBlendColorMZ"},
    {pi746, nullptr, nullptr, "QuadRotBlendColorM"},
    {pi747, nullptr, nullptr, "quadNA"},
    {pi748, nullptr, nullptr, "quadGradient"},
    {pi749, nullptr, nullptr, "quadFour"},
    {pi750, nullptr, nullptr, "quad"},
    {pi751, nullptr, nullptr, "quadBlend"},
    {pi752, nullptr, nullptr, "quadBlendColor"},
    {pi753, nullptr, nullptr, "quadZ"},
    {pi754, nullptr, nullptr, "quadBlendZ"},
    {pi755, nullptr, nullptr, "quadBlendZNoMapNoTex"},
    {pi756, nullptr, nullptr, "quadBlendColorZ"},
    {pi757, nullptr, nullptr, "quadRotBlendColorZ"},
    {pi758, nullptr, nullptr, "quadRotBlendColor"},
    {pi759, nullptr, nullptr, "quadRotBlendColorMZ"},
    {pi760, nullptr, nullptr, "quadRotBlendColorM"},
    {pi761, nullptr, nullptr, "line"},
    {pi762, nullptr, nullptr, "linealpha"},
    {pi763, nullptr, nullptr, "line3d"},
    {pi764, nullptr, nullptr, "setPointCloudSize"},
    {pi765, nullptr, nullptr, "setPointCloudTexture"},
    {pi766, nullptr, nullptr, "setupDrawReflectionsDynamicLights"},
    {pi767, nullptr, nullptr, "setupDrawReflectionsSecondaries"},
    {pi768, nullptr, nullptr, "setupDrawReflectionsClones"},
    {pi769, nullptr, nullptr, "getRealRandom"},
    {pi770, nullptr, nullptr, "setDT"},
    {nullptr, pf771, nullptr, "getDT"},
    {pi772, nullptr, nullptr, "freeVideo"},
    {pi773, nullptr, nullptr, "freeAllVideos"},
    {pi774, nullptr, nullptr, "loadVideo"},
    {pi775, nullptr, nullptr, "frameVideo"},
    {pi776, nullptr, nullptr, "frameVideoDirect"},
    {pi777, nullptr, nullptr, "frameVideoDirectInterpolate"},
    {pi778, nullptr, nullptr, "frameVideoDirectInterpolate8x16y"},
    {pi779, nullptr, nullptr, "nbFramesVideo"},
    {pi780, nullptr, nullptr, "frameVideoMipMap"},
    {pi781, nullptr, nullptr, "frameVideoPrecalc"},
    {pi782, nullptr, nullptr, "frameClear"},
    {pi783, nullptr, nullptr, "frameVideoMap"},
    {pi784, nullptr, nullptr, "frameVideoMapFloats"},
    {pi785, nullptr, nullptr, "quadMerge8x16y"},
    {pi786, nullptr, nullptr, "freeGIF"},
    {pi787, nullptr, nullptr, "freeAllGIFs"},
    {pi788, nullptr, nullptr, "loadGIF"},
    {pi789, nullptr, nullptr, "frameGIF"},
    {pi790, nullptr, nullptr, "frameAlphaDarkGIF"},
    {pi791, nullptr, nullptr, "frameGIFAlpha"},
    {pi792, nullptr, nullptr, "frameGIFBump"},
    {pi793, nullptr, nullptr, "numframeGIF"},
    {pi794, nullptr, nullptr, "frameGIFMap"},
    {pi795, nullptr, nullptr, "frameGIFMapFloats"},
    {pi796, nullptr, nullptr, "drawTriangle"},
    {pi797, nullptr, nullptr, "draw3DQuad"},
    {pi798, nullptr, nullptr, "draw3DQuadUV"},
    {nullptr, pf799, nullptr, "calcWorld3DQuad"},
    {nullptr, pf800, nullptr, "calcAdded3DQuad"},
    {nullptr, pf801, nullptr, "calcAllWorld3DQuad"},
    {nullptr, pf802, nullptr, "calcAllAdded3DQuad"},
    {nullptr, pf803, nullptr, "calcTaggedWorld3DQuad"},
    {nullptr, pf804, nullptr, "calcTaggedAdded3DQuad"},
    {pi805, nullptr, nullptr, "calcPatchQuad"},
    {pi806, nullptr, nullptr, "point3DQuadPoint"},
    {pi807, nullptr, nullptr, "point3DQuadNorm"},
    {pi808, nullptr, nullptr, "point3DQuadTangent"},
    {pi809, nullptr, nullptr, "point3DQuadCotangent"},
    {pi810, nullptr, nullptr, "tangent"},
    {pi811, nullptr, nullptr, "binormal"},
    {pi812, nullptr, nullptr, "getLocalWorld"},
    {pi813, nullptr, nullptr, "getLocalWorldCalc"},
    {pi814, nullptr, nullptr, "getLocalAdded"},
    {pi815, nullptr, nullptr, "getLocalAddedCalc"},
    {pi816, nullptr, nullptr, "choose2DPhysics"},
    {pi817, nullptr, nullptr, "init2DPhysics"},
    {pi818, nullptr, nullptr, "addSprite"},
    {pi819, nullptr, nullptr, "translateInstance"},
    {pi820, nullptr, nullptr, "scaleInstance"},
    {pi821, nullptr, nullptr, "rotateInstance"},
    {pi822, nullptr, nullptr, "addJointFixe"},
    {pi823, nullptr, nullptr, "addJoint"},
    {pi824, nullptr, nullptr, "addSpring"},
    {pi825, nullptr, nullptr, "addPivot"},
    {pi826, nullptr, nullptr, "addJointFixeLim"},
    {pi827, nullptr, nullptr, "addJointLim"},
    {pi828, nullptr, nullptr, "addSpringLim"},
    {pi829, nullptr, nullptr, "addPivotLim"},
    {pi830, nullptr, nullptr, "delJoint"},
    {pi831, nullptr, nullptr, "delJointFixe"},
    {pi832, nullptr, nullptr, "delJointByIndex"},
    {nullptr, pf833, nullptr, "getJointX"},
    {nullptr, pf834, nullptr, "getJointY"},
    {pi835, nullptr, nullptr, "getJointType"},
    {pi836, nullptr, nullptr, "setClassJoints"},
    {pi837, nullptr, nullptr, "getNbJoints"},
    {pi838, nullptr, nullptr, "addStatic"},
    {pi839, nullptr, nullptr, "addDynamic"},
    {pi840, nullptr, nullptr, "addDynamicBall"},
    {pi841, nullptr, nullptr, "delDynamic"},
    {pi842, nullptr, nullptr, "delStatic"},
    {pi843, nullptr, nullptr, "setJointDynamicInstanceObj1"},
    {pi844, nullptr, nullptr, "setJointDynamicInstanceObj2"},
    {pi845, nullptr, nullptr, "setDynamicInstance"},
    {pi846, nullptr, nullptr, "setStaticInstance"},
    {pi847, nullptr, nullptr, "add"},
    {pi848, nullptr, nullptr, "enableCollision"},
    {pi849, nullptr, nullptr, "setRestitution"},
    {pi850, nullptr, nullptr, "setFriction"},
    {pi851, nullptr, nullptr, "setMass"},
    {pi852, nullptr, nullptr, "setProp"},
    {pi853, nullptr, nullptr, "setPropVel"},
    {pi854, nullptr, nullptr, "setFalling"},
    {pi855, nullptr, nullptr, "setForce"},
    {pi856, nullptr, nullptr, "setElasticity"},
    {pi857, nullptr, nullptr, "setPropDefault"},
    {pi858, nullptr, nullptr, "setPropDefaultDegrees"},
    {pi859, nullptr, nullptr, "center"},
    {pi860, nullptr, nullptr, "setMomentum"},
    {pi861, nullptr, nullptr, "setGravity"},
    {pi862, nullptr, nullptr, "setIter"},
    {pi863, nullptr, nullptr, "reset"},
    {pi864, nullptr, nullptr, "process"},
    {pi865, nullptr, nullptr, "isBall"},
    {nullptr, pf866, nullptr, "getPropR"},
    {nullptr, pf867, nullptr, "getPropX"},
    {nullptr, pf868, nullptr, "getPropY"},
    {nullptr, pf869, nullptr, "getPropW"},
    {nullptr, pf870, nullptr, "getPropVX"},
    {nullptr, pf871, nullptr, "getPropVY"},
    {nullptr, pf872, nullptr, "getPropVW"},
    {pi873, nullptr, nullptr, "getNBSegments"},
    {nullptr, pf874, nullptr, "getSegmentsBaseX1"},
    {nullptr, pf875, nullptr, "getSegmentsBaseY1"},
    {nullptr, pf876, nullptr, "getSegmentsBaseX2"},
    {nullptr, pf877, nullptr, "getSegmentsBaseY2"},
    {nullptr, pf878, nullptr, "getSegmentsX1"},
    {nullptr, pf879, nullptr, "getSegmentsY1"},
    {nullptr, pf880, nullptr, "getSegmentsX2"},
    {nullptr, pf881, nullptr, "getSegmentsY2"},
    {pi882, nullptr, nullptr, "setPrecisions"},
    {pi883, nullptr, nullptr, "isCollisionsGround"},
    {pi884, nullptr, nullptr, "isCollisionsObject"},
    {pi885, nullptr, nullptr, "isStatic"},
    {pi886, nullptr, nullptr, "ResetProgram"},
    {pi887, nullptr, nullptr, "cleanAllFuncs"},
    {pi888, nullptr, nullptr, "cleanMainFuncs"},
    {pi889, nullptr, nullptr, "cleanVariable"},
    {pi890, nullptr, nullptr, "getWOByName"},
    {pi891, nullptr, nullptr, "getWOByNameNext"},
    {pi892, nullptr, nullptr, "checkWOName"},
    {pi893, nullptr, nullptr, "checkMatchWOName"},
    {pi894, nullptr, nullptr, "getWOAddedByName"},
    {pi895, nullptr, nullptr, "getWOAddedByNameNext"},
    {pi896, nullptr, nullptr, "checkWOAddedName"},
    {pi897, nullptr, nullptr, "checkMatchWOAddedName"},
    {pi898, nullptr, nullptr, "getWOAddedName"},
    {pi899, nullptr, nullptr, "getWOName"},
    {pi900, nullptr, nullptr, "setFullDrawDynamicLight"},
    {pi901, nullptr, nullptr, "setNiterRecursDynamicLight"},
    {pi902, nullptr, nullptr, "setFont3DText"},
    {pi903, nullptr, nullptr, "gen3DText"},
    {pi904, nullptr, nullptr, "gen3DTextToAdded"},
    {pi905, nullptr, nullptr, "drawAddedSetVolum"},
    {pi906, nullptr, nullptr, "drawAddedSetMetaball"},
    {pi907, nullptr, nullptr, "drawAddedSet3DText"},
    {pi908, nullptr, nullptr, "drawAddedSet3DTextEdges"},
    {pi909, nullptr, nullptr, "drawAddedSetWO"},
    {pi910, nullptr, nullptr, "drawMainSceneAddedSetWO"},
    {pi911, nullptr, nullptr, "drawAddedSetVoxel"},
    {pi912, nullptr, nullptr, "drawMainSceneAddedSetVoxel"},
    {pi913, nullptr, nullptr, "drawAddedSetWOTree"},
    {pi914, nullptr, nullptr, "drawCreateVertexBufferDiffuse"},
    {pi915, nullptr, nullptr, "drawFreeVertexBufferDiffuse"},
    {pi916, nullptr, nullptr, "drawAddedSetDiffuseWO"},
    {pi917, nullptr, nullptr, "drawAddedIsMorph"},
    {pi918, nullptr, nullptr, "drawAddedIsEnvMapping"},
    {pi919, nullptr, nullptr, "drawAddedIsGlass"},
    {pi920, nullptr, nullptr, "drawWorldIsMorph"},
    {pi921, nullptr, nullptr, "drawWorldIsTree"},
    {nullptr, pf922, nullptr, "drawAddedGetInterpolant"},
    {pi923, nullptr, nullptr, "drawAddedSetWOEdges"},
    {pi924, nullptr, nullptr, "drawAddedSetWOEdgesSimple"},
    {pi925, nullptr, nullptr, "drawAddedSetPosition"},
    {pi926, nullptr, nullptr, "drawAddedSetPositionV"},
    {pi927, nullptr, nullptr, "drawAddedSetScale"},
    {pi928, nullptr, nullptr, "drawAddedSetScaleV"},
    {pi929, nullptr, nullptr, "drawAddedSetRotation"},
    {pi930, nullptr, nullptr, "drawAddedSetRotationV"},
    {pi931, nullptr, nullptr, "drawAddedSetMatrix"},
    {pi932, nullptr, nullptr, "drawAddedCalculateMatrix"},
    {pi933, nullptr, nullptr, "drawAddedCalculateMatrixSecondary"},
    {pi934, nullptr, nullptr, "drawAddedPropMatrix"},
    {pi935, nullptr, nullptr, "drawAddedAnimMatrix"},
    {pi936, nullptr, nullptr, "drawAddedSetShader"},
    {pi937, nullptr, nullptr, "drawAddedSetShaderPtr"},
    {pi938, nullptr, nullptr, "drawAddedDraw"},
    {pi939, nullptr, nullptr, "drawAddedDrawShadows"},
    {pi940, nullptr, nullptr, "drawTreePropMatrix"},
    {pi941, nullptr, nullptr, "drawTreeAnimMatrix"},
    {pi942, nullptr, nullptr, "drawTreeSetShader"},
    {pi943, nullptr, nullptr, "drawTreeSetShaderPtr"},
    {pi944, nullptr, nullptr, "drawTreeDraw"},
    {pi945, nullptr, nullptr, "drawWorldSetWO"},
    {pi946, nullptr, nullptr, "drawWorldPropMatrix"},
    {pi947, nullptr, nullptr, "drawWorldSetShader"},
    {pi948, nullptr, nullptr, "drawWorldSetShaderPtr"},
    {pi949, nullptr, nullptr, "drawWorldDraw"},
    {pi950, nullptr, nullptr, "drawCloneSetWO"},
    {pi951, nullptr, nullptr, "drawCloneEdgesSetWO"},
    {pi952, nullptr, nullptr, "drawSecondaryCloneSetWO"},
    {pi953, nullptr, nullptr, "drawSecondaryCloneEdgesSetWO"},
    {pi954, nullptr, nullptr, "drawSecondaryAddedSetWO"},
    {pi955, nullptr, nullptr, "drawSecondaryAddedEdgesSetWO"},
    {pi956, nullptr, nullptr, "drawCloneDraw"},
    {pi957, nullptr, nullptr, "drawCloneGetType"},
    {pi958, nullptr, nullptr, "drawCloneSetShader"},
    {pi959, nullptr, nullptr, "setupWalkBiped"},
    {pi960, nullptr, nullptr, "setupWalkQuadriped"},
    {pi961, nullptr, nullptr, "setupRunBiped"},
    {pi962, nullptr, nullptr, "setupRunQuadriped"},
    {pi963, nullptr, nullptr, "setupJumpBiped"},
    {pi964, nullptr, nullptr, "addedOnWorldPlacementGround"},
    {pi965, nullptr, nullptr, "addedOnAddedPlacementGround"},
    {pi966, nullptr, nullptr, "addedOnClonePlacementGround"},
    {pi967, nullptr, nullptr, "getEulersMatrix"},
    {pi968, nullptr, nullptr, "getTranslationMatrix"},
    {pi969, nullptr, nullptr, "getMatrixBaseVectors"},
    {pi970, nullptr, nullptr, "getMatrixBaseVectorsOrigin"},
    {pi971, nullptr, nullptr, "getEulersBaseVectors"},
    {pi972, nullptr, nullptr, "drawAdded"},
    {pi973, nullptr, nullptr, "drawAddedExt"},
    {pi974, nullptr, nullptr, "drawTreeInterpolateKeys"},
    {pi975, nullptr, nullptr, "drawTreeInterpolateTwoKeys"},
    {pi976, nullptr, nullptr, "drawTreeInterpolateKeysName"},
    {pi977, nullptr, nullptr, "drawTreeSetEulers"},
    {pi978, nullptr, nullptr, "drawTreeGetEulers"},
    {pi979, nullptr, nullptr, "drawTreeAddEulers"},
    {pi980, nullptr, nullptr, "drawTreeSetTranslate"},
    {pi981, nullptr, nullptr, "drawTreeGetTranslate"},
    {pi982, nullptr, nullptr, "drawTreeAddTranslate"},
    {pi983, nullptr, nullptr, "drawTreeGetRotationPivotBone"},
    {pi984, nullptr, nullptr, "drawTreeGetPositionPivotBone"},
    {pi985, nullptr, nullptr, "drawTreeOwnerMatrix"},
    {pi986, nullptr, nullptr, "drawAddedInterpolateKeys"},
    {pi987, nullptr, nullptr, "getPositionAnimAdded"},
    {pi988, nullptr, nullptr, "getRotationAnimAdded"},
    {pi989, nullptr, nullptr, "getMatrixAnimAdded"},
    {pi990, nullptr, nullptr, "setGlowFunction"},
    {pi991, nullptr, nullptr, "setPostRenderFunction"},
    {pi992, nullptr, nullptr, "setPreRenderFunction"},
    {pi993, nullptr, nullptr, "resetDrawFunctions"},
    {pi994, nullptr, nullptr, "resetSettings"},
    {pi995, nullptr, nullptr, "setFuncDrawReflectionInterior"},
    {pi996, nullptr, nullptr, "resetAddedTexturesDetails"},
    {pi997, nullptr, nullptr, "pollAddedTexturesDetails"},
    {pi998, nullptr, nullptr, "setAddedTexturesDetails"},
    {pi999, nullptr, nullptr, "setTexturesDetails"},
    {pi1000, nullptr, nullptr, "setTextureBumpDetails"},
    {pi1001, nullptr, nullptr, "getTexturesDetails"},
    {pi1002, nullptr, nullptr, "getBumpDetails"},
    {pi1003, nullptr, nullptr, "processAddedTexturesDetails"},
    {pi1004, nullptr, nullptr, "processClonesTexturesDetails"},
    {pi1005, nullptr, nullptr, "resetMethods"},
    {pi1006, nullptr, nullptr, "toggleMethods"},
    {pi1007, nullptr, nullptr, "toggleWorldMethods"},
    {pi1008, nullptr, nullptr, "toggleCloneMethods"},
    {pi1009, nullptr, nullptr, "registerMethod"},
    {pi1010, nullptr, nullptr, "registerAddedMethod"},
    {pi1011, nullptr, nullptr, "registerWorldMethod"},
    {pi1012, nullptr, nullptr, "registerCloneMethod"},
    {pi1013, nullptr, nullptr, "objectTypeMethod"},
    {pi1014, nullptr, nullptr, "testSphereVectorIntersect"},
    {pi1015, nullptr, nullptr, "testSphereMouseIntersect"},
    {pi1016, nullptr, nullptr, "getPickVector"},
    {pi1017, nullptr, nullptr, "resetPreShader"},
    {pi1018, nullptr, nullptr, "resetAfterShader"},
    {pi1019, nullptr, nullptr, "getPreShaderLightIndex"},
    {pi1020, nullptr, nullptr, "getPreShaderShadowing"},
    {pi1021, nullptr, nullptr, "getPreShaderLightType"},
    {pi1022, nullptr, nullptr, "getPreShaderDetails"},
    {pi1023, nullptr, nullptr, "setPreShaderAfterTime"},
    {pi1024, nullptr, nullptr, "setPreShaderLighting"},
    {pi1025, nullptr, nullptr, "setPreShaderDynamic"},
    {pi1026, nullptr, nullptr, "setPreShaderExterior"},
    {pi1027, nullptr, nullptr, "setPreShaderAfterClones"},
    {pi1028, nullptr, nullptr, "setAfterShaderLighting"},
    {pi1029, nullptr, nullptr, "setAfterShaderDynamic"},
    {pi1030, nullptr, nullptr, "setAfterShaderExterior"},
    {pi1031, nullptr, nullptr, "hasardPositions"},
    {pi1032, nullptr, nullptr, "limitFacesVertexBufferResetAll"},
    {pi1033, nullptr, nullptr, "limitFacesVertexBuffer"},
    {pi1034, nullptr, nullptr, "startFacesVertexBuffer"},
    {pi1035, nullptr, nullptr, "isClonePicked"},
    {pi1036, nullptr, nullptr, "witchClonePickedMouse"},
    {pi1037, nullptr, nullptr, "witchClonePicked"},
    {pi1038, nullptr, nullptr, "resetAllScenesClones"},
    {pi1039, nullptr, nullptr, "secondarySceneDrawTime"},
    {pi1040, nullptr, nullptr, "resetClones"},
    {pi1041, nullptr, nullptr, "setCloneDrawEnviro"},
    {pi1042, nullptr, nullptr, "setCloneShadow"},
    {nullptr, pf1043, nullptr, "getCloneRadius"},
    {pi1044, nullptr, nullptr, "setCloneForceDraw"},
    {pi1045, nullptr, nullptr, "setNBClones"},
    {pi1046, nullptr, nullptr, "setTemporaryCloneWO"},
    {pi1047, nullptr, nullptr, "setCloneWO"},
    {pi1048, nullptr, nullptr, "setCloneWOAsMorph"},
    {pi1049, nullptr, nullptr, "setCloneWOAddedAsMorph"},
    {pi1050, nullptr, nullptr, "setCloneWOAsAdditionnal"},
    {pi1051, nullptr, nullptr, "setCloneParam"},
    {pi1052, nullptr, nullptr, "getCloneParam"},
    {pi1053, nullptr, nullptr, "setCloneValue"},
    {pi1054, nullptr, nullptr, "setCloneFloatValue"},
    {pi1055, nullptr, nullptr, "getCloneValue"},
    {nullptr, pf1056, nullptr, "getCloneFloatValue"},
    {pi1057, nullptr, nullptr, "setCloneOptimizedOclusion"},
    {pi1058, nullptr, nullptr, "setCloneHeight"},
    {pi1059, nullptr, nullptr, "actualCloneDoNotDraw"},
    {pi1060, nullptr, nullptr, "isDrawingCloneShadows"},
    {pi1061, nullptr, nullptr, "mapDrawingCloneShadows"},
    {pi1062, nullptr, nullptr, "isWhileDrawingReflection"},
    {pi1063, nullptr, nullptr, "isWhileDrawingAmbient"},
    {pi1064, nullptr, nullptr, "isWhileDrawingDayLight"},
    {pi1065, nullptr, nullptr, "isWhileDrawingLight"},
    {pi1066, nullptr, nullptr, "isWhileDrawingDynamicLight"},
    {pi1067, nullptr, nullptr, "isWhileDrawingDynamicLightSecondary"},
    {pi1068, nullptr, nullptr, "isWhileDrawingSpot"},
    {pi1069, nullptr, nullptr, "isWhileDrawingSpotMap"},
    {pi1070, nullptr, nullptr, "isWhileDrawingLightSecondary"},
    {pi1071, nullptr, nullptr, "alterCloneWorldMatrix"},
    {pi1072, nullptr, nullptr, "alterCloneWorldPaletteMatrix"},
    {pi1073, nullptr, nullptr, "alterCloneWorldPaletteMatrixInterpole"},
    {pi1074, nullptr, nullptr, "setClonePositionBOT"},
    {pi1075, nullptr, nullptr, "setClonePositionBOTScale"},
    {pi1076, nullptr, nullptr, "setClonePosition"},
    {pi1077, nullptr, nullptr, "setClonePositionV"},
    {pi1078, nullptr, nullptr, "setCloneScale"},
    {pi1079, nullptr, nullptr, "setCloneScaleS"},
    {pi1080, nullptr, nullptr, "setClonePositionGround"},
    {pi1081, nullptr, nullptr, "setClonePositionGroundV"},
    {pi1082, nullptr, nullptr, "setCloneRotation"},
    {pi1083, nullptr, nullptr, "setCloneRotationV"},
    {pi1084, nullptr, nullptr, "setCloneOnlyShadow"},
    {pi1085, nullptr, nullptr, "setCloneAnim"},
    {pi1086, nullptr, nullptr, "setCloneAnimPlus"},
    {pi1087, nullptr, nullptr, "setCloneAnimTwo"},
    {pi1088, nullptr, nullptr, "setClonePivotScale"},
    {pi1089, nullptr, nullptr, "setClonePivotEulers"},
    {pi1090, nullptr, nullptr, "getClonePivotEulers"},
    {pi1091, nullptr, nullptr, "addClonePivotEulers"},
    {pi1092, nullptr, nullptr, "setClonePivotTranslate"},
    {pi1093, nullptr, nullptr, "getClonePivotTranslate"},
    {pi1094, nullptr, nullptr, "addClonePivotTranslate"},
    {pi1095, nullptr, nullptr, "setCloneVSParam"},
    {pi1096, nullptr, nullptr, "setClonePSParam"},
    {pi1097, nullptr, nullptr, "setCloneVSParamV"},
    {pi1098, nullptr, nullptr, "setClonePSParamV"},
    {pi1099, nullptr, nullptr, "setCloneVSParamVNB"},
    {pi1100, nullptr, nullptr, "setClonePSParamVNB"},
    {nullptr, pf1101, nullptr, "getCloneVSParam"},
    {nullptr, pf1102, nullptr, "getClonePSParam"},
    {pi1103, nullptr, nullptr, "getFunctionIndex"},
    {pi1104, nullptr, nullptr, "setCloneShader"},
    {pi1105, nullptr, nullptr, "setClonePreShader"},
    {pi1106, nullptr, nullptr, "setClonePreShaderShadows"},
    {pi1107, nullptr, nullptr, "setCloneShaderPtr"},
    {pi1108, nullptr, nullptr, "setClonePreShaderPtr"},
    {pi1109, nullptr, nullptr, "setClonePreShaderPtrParam"},
    {pi1110, nullptr, nullptr, "setClonePreShaderShadowsPtr"},
    {pi1111, nullptr, nullptr, "setCloneGenerateFBX"},
    {pi1112, nullptr, nullptr, "setClonePolling"},
    {pi1113, nullptr, nullptr, "setCloneShaderShadowed"},
    {pi1114, nullptr, nullptr, "setClonePollingPtr"},
    {pi1115, nullptr, nullptr, "setCloneShaderShadowedPtr"},
    {pi1116, nullptr, nullptr, "getActualCloneIndex"},
    {pi1117, nullptr, nullptr, "getActualCloneCoo"},
    {pi1118, nullptr, nullptr, "getActualCloneRot"},
    {pi1119, nullptr, nullptr, "getCloneWO"},
    {pi1120, nullptr, nullptr, "getCloneType"},
    {pi1121, nullptr, nullptr, "getCloneShader"},
    {pi1122, nullptr, nullptr, "getCloneShaderShadow"},
    {pi1123, nullptr, nullptr, "execCloneShaderFn"},
    {pi1124, nullptr, nullptr, "execCloneShaderShadowFn"},
    {pi1125, nullptr, nullptr, "getCloneVisible"},
    {pi1126, nullptr, nullptr, "getCloneVisibleCalc"},
    {pi1127, nullptr, nullptr, "getCloneTag"},
    {pi1128, nullptr, nullptr, "getCloneTagCalc"},
    {pi1129, nullptr, nullptr, "getClonePosition"},
    {nullptr, pf1130, nullptr, "getClonePositionDistance"},
    {nullptr, pf1131, nullptr, "getClonePositionFullDistance"},
    {pi1132, nullptr, nullptr, "getCloneRotation"},
    {pi1133, nullptr, nullptr, "getCloneScale"},
    {pi1134, nullptr, nullptr, "getCloneLight"},
    {pi1135, nullptr, nullptr, "getCloneKey1"},
    {pi1136, nullptr, nullptr, "getCloneKey2"},
    {nullptr, pf1137, nullptr, "getCloneInterpolate"},
    {pi1138, nullptr, nullptr, "getCloneNbPivots"},
    {pi1139, nullptr, nullptr, "getSecondaryClonePosition"},
    {pi1140, nullptr, nullptr, "getSecondaryCloneScale"},
    {pi1141, nullptr, nullptr, "getSecondaryCloneRotation"},
    {pi1142, nullptr, nullptr, "getSecondaryCloneKey1"},
    {pi1143, nullptr, nullptr, "getSecondaryCloneKey2"},
    {nullptr, pf1144, nullptr, "getSecondaryCloneInterpolate"},
    {pi1145, nullptr, nullptr, "setSecondaryClonePosition"},
    {pi1146, nullptr, nullptr, "setSecondaryCloneScale"},
    {pi1147, nullptr, nullptr, "setSecondaryCloneRotation"},
    {pi1148, nullptr, nullptr, "setSecondaryClonePositionValues"},
    {pi1149, nullptr, nullptr, "setSecondaryCloneScaleValues"},
    {pi1150, nullptr, nullptr, "setSecondaryCloneRotationValues"},
    {pi1151, nullptr, nullptr, "setSecondaryCloneAnim"},
    {pi1152, nullptr, nullptr, "resetSecondaryClones"},
    {pi1153, nullptr, nullptr, "setSecondaryCloneDrawEnviro"},
    {pi1154, nullptr, nullptr, "setSecondaryCloneShadow"},
    {pi1155, nullptr, nullptr, "setSecondaryCloneWO"},
    {pi1156, nullptr, nullptr, "setSecondaryCloneWOAsMorph"},
    {pi1157, nullptr, nullptr, "setSecondaryCloneWOAddedAsMorph"},
    {pi1158, nullptr, nullptr, "setSecondaryCloneWOAsAdditionnal"},
    {pi1159, nullptr, nullptr, "setSecondaryCloneShader"},
    {pi1160, nullptr, nullptr, "setSecondaryCloneShaderShadowed"},
    {pi1161, nullptr, nullptr, "getSecondaryNumClones"},
    {pi1162, nullptr, nullptr, "getNumClones"},
    {pi1163, nullptr, nullptr, "bankClonesSet"},
    {pi1164, nullptr, nullptr, "bankClonesGet"},
    {pi1165, nullptr, nullptr, "bankClonesFree"},
    {pi1166, nullptr, nullptr, "allocateLinkedListArray"},
    {pi1167, nullptr, nullptr, "freeLinkedListArray"},
    {pi1168, nullptr, nullptr, "clearLinkedListArray"},
    {pi1169, nullptr, nullptr, "addLinkedListArray"},
    {pi1170, nullptr, nullptr, "getLinkedListArray"},
    {pi1171, nullptr, nullptr, "getposLinkedListArray"},
    {pi1172, nullptr, nullptr, "delLinkedListArray"},
    {pi1173, nullptr, nullptr, "delindexLinkedListArray"},
    {pi1174, nullptr, nullptr, "lengthLinkedListArray"},
    {pi1175, nullptr, nullptr, "dumpLinkedListArray"},
    {pi1176, nullptr, nullptr, "dumpLinkedListArrayPtr"},
    {pi1177, nullptr, nullptr, "dumpOffsetLinkedListArray"},
    {pi1178, nullptr, nullptr, "dumpOffsetLinkedListArrayPtr"},
    {pi1179, nullptr, nullptr, "deleteAllBumpMaps"},
    {pi1180, nullptr, nullptr, "deleteBumpMaps"},
    {pi1181, nullptr, nullptr, "setTimeMachine"},
    {pi1182, nullptr, nullptr, "setGlow"},
    {pi1183, nullptr, nullptr, "setGlowTextureShift"},
    {pi1184, nullptr, nullptr, "setGlowTextureShiftReload"},
    {pi1185, nullptr, nullptr, "setGlowMisc"},
    {pi1186, nullptr, nullptr, "setShadowsGlow"},
    {pi1187, nullptr, nullptr, "waitMS"},
    {pi1188, nullptr, nullptr, "setShadowsLength"},
    {pi1189, nullptr, nullptr, "setShadows"},
    {pi1190, nullptr, nullptr, "setAddedShadow"},
    {pi1191, nullptr, nullptr, "setWorldShadowed"},
    {pi1192, nullptr, nullptr, "setSelfShadowedClones"},
    {pi1193, nullptr, nullptr, "setShadowsPenumbra"},
    {pi1194, nullptr, nullptr, "setShadowsInteriorPenumbra"},
    {pi1195, nullptr, nullptr, "setOcclusionAgressive"},
    {pi1196, nullptr, nullptr, "setSoftShadowsInGlow"},
    {pi1197, nullptr, nullptr, "resetShaders"},
    {pi1198, nullptr, nullptr, "setShadersMethod"},
    {pi1199, nullptr, nullptr, "setShadowMappingPrecision"},
    {pi1200, nullptr, nullptr, "setShadowMappingDegrade"},
    {pi1201, nullptr, nullptr, "createThread"},
    {pi1202, nullptr, nullptr, "stopThread"},
    {pi1203, nullptr, nullptr, "createThreadMS"},
    {pi1204, nullptr, nullptr, "threadJoin"},
    {pi1205, nullptr, nullptr, "nbThreads"},
    {pi1206, nullptr, nullptr, "logs"},
    {pi1207, nullptr, nullptr, "logi"},
    {pi1208, nullptr, nullptr, "logi8"},
    {pi1209, nullptr, nullptr, "registerRecursive"},
    {pi1210, nullptr, nullptr, "registerAlphaBeta"},
    {pi1211, nullptr, nullptr, "callRecursiveFunction"},
    {pi1212, nullptr, nullptr, "callAlphaBeta"},
    {pi1213, nullptr, nullptr, "thunderSwitchBank"},
    {pi1214, nullptr, nullptr, "thunderGetBank"},
    {pi1215, nullptr, nullptr, "thunderReset"},
    {pi1216, nullptr, nullptr, "thunderDelete"},
    {pi1217, nullptr, nullptr, "thunderNB"},
    {pi1218, nullptr, nullptr, "thunderSetAlpha"},
    {nullptr, pf1219, nullptr, "thunderGetAlpha"},
    {pi1220, nullptr, nullptr, "thunderSet"},
    {pi1221, nullptr, nullptr, "thunderNew"},
    {pi1222, nullptr, nullptr, "thunderGetA"},
    {pi1223, nullptr, nullptr, "thunderGetB"},
    {pi1224, nullptr, nullptr, "ribbonDraw"},
    {pi1225, nullptr, nullptr, "ribbonScaleDraw"},
    {nullptr, pf1226, nullptr, "fireCalculate"},
    {nullptr, pf1227, nullptr, "fireCalculateBasic"},
    {pi1228, nullptr, nullptr, "iblissGet"},
    {pi1229, nullptr, nullptr, "iblissSet"},
    {pi1230, nullptr, nullptr, "iblissCalc"},
    {pi1231, nullptr, nullptr, "iblissNewCia"},
    {pi1232, nullptr, nullptr, "iblissNew"},
    {pi1233, nullptr, nullptr, "iblissNewWith"},
    {pi1234, nullptr, nullptr, "iblissSetKD"},
    {pi1235, nullptr, nullptr, "iblissGetK"},
    {nullptr, pf1236, nullptr, "iblissGetD"},
    {pi1237, nullptr, nullptr, "iblissZero"},
    {pi1238, nullptr, nullptr, "iblissAdd"},
    {pi1239, nullptr, nullptr, "iblissReset"},
    {pi1240, nullptr, nullptr, "petalsSwitchBase"},
    {pi1241, nullptr, nullptr, "petalsGetBase"},
    {pi1242, nullptr, nullptr, "petalsLog"},
    {pi1243, nullptr, nullptr, "petalsInit"},
    {pi1244, nullptr, nullptr, "petalsKill"},
    {pi1245, nullptr, nullptr, "petalsReset"},
    {pi1246, nullptr, nullptr, "petalsSetTranslation"},
    {pi1247, nullptr, nullptr, "petalsSetRotation"},
    {pi1248, nullptr, nullptr, "petalsDraw"},
    {pi1249, nullptr, nullptr, "petalsToggleDraw"},
    {pi1250, nullptr, nullptr, "petalsGenerate"},
    {pi1251, nullptr, nullptr, "petalsShader"},
    {pi1252, nullptr, nullptr, "petalsSetShaderFunction"},
    {pi1253, nullptr, nullptr, "petalsSetForce"},
    {pi1254, nullptr, nullptr, "petalsSetAnimFunction"},
    {pi1255, nullptr, nullptr, "petalsScale"},
    {pi1256, nullptr, nullptr, "petalsSetActive"},
    {pi1257, nullptr, nullptr, "petalsGetNbParticles"},
    {pi1258, nullptr, nullptr, "petalsGetXYZParticle"},
    {pi1259, nullptr, nullptr, "petalsGetPrevXYZParticle"},
    {pi1260, nullptr, nullptr, "petalsGetPrev2XYZParticle"},
    {pi1261, nullptr, nullptr, "petalsGetTextureParticle"},
    {nullptr, pf1262, nullptr, "petalsGetRadiusParticle"},
    {nullptr, pf1263, nullptr, "petalsGetTimeLapseParticle"},
    {pi1264, nullptr, nullptr, "petalsDownLimit"},
    {pi1265, nullptr, nullptr, "petalsUpLimit"},
    {pi1266, nullptr, nullptr, "petalsSetAlpha"},
    {pi1267, nullptr, nullptr, "petalsDelAlphaZero"},
    {pi1268, nullptr, nullptr, "petalsSetAlphaParticles"},
    {pi1269, nullptr, nullptr, "petalsAddParticulesFromTexture"},
    {pi1270, nullptr, nullptr, "petalsAddParticulesGrooveFromTexture"},
    {pi1271, nullptr, nullptr, "petalsAddFire"},
    {pi1272, nullptr, nullptr, "petalsAddFireLapse"},
    {pi1273, nullptr, nullptr, "petalsAddFireChaos"},
    {pi1274, nullptr, nullptr, "petalsAddFireBlend"},
    {pi1275, nullptr, nullptr, "petalsAddFixed"},
    {pi1276, nullptr, nullptr, "petalsAddFixedBlend"},
    {pi1277, nullptr, nullptr, "petalsAddGroove"},
    {pi1278, nullptr, nullptr, "petalsAddGrooveLapse"},
    {pi1279, nullptr, nullptr, "petalsAddGrooveRand"},
    {pi1280, nullptr, nullptr, "petalsAddGrooveGravity"},
    {pi1281, nullptr, nullptr, "petalsAddGrooveGravityScale"},
    {pi1282, nullptr, nullptr, "petalsAddParticule"},
    {pi1283, nullptr, nullptr, "petalsAddParticuleRandom"},
    {pi1284, nullptr, nullptr, "petalsAddParticuleBlend"},
    {pi1285, nullptr, nullptr, "petalsAddClouds"},
    {pi1286, nullptr, nullptr, "petalsAddImpostors"},
    {pi1287, nullptr, nullptr, "petalsSetLocal"},
    {pi1288, nullptr, nullptr, "petalsSetRadius"},
    {pi1289, nullptr, nullptr, "petalsSetStatic"},
    {pi1290, nullptr, nullptr, "petalsUnsetStatic"},
    {pi1291, nullptr, nullptr, "petalsCalculate"},
    {pi1292, nullptr, nullptr, "petalsOrtho"},
    {pi1293, nullptr, nullptr, "petalsCreateFurOrGrass"},
    {pi1294, nullptr, nullptr, "petalsCreateClouds"},
    {pi1295, nullptr, nullptr, "setVolumetricFog"},
    {pi1296, nullptr, nullptr, "setVolumetricFogNoErase"},
    {pi1297, nullptr, nullptr, "setColorFog"},
    {pi1298, nullptr, nullptr, "setDetailFog"},
    {pi1299, nullptr, nullptr, "unsetFog"},
    {pi1300, nullptr, nullptr, "setFogAlpha"},
    {pi1301, nullptr, nullptr, "resetTimer"},
    {pi1302, nullptr, nullptr, "rand"},
    {pi1303, nullptr, nullptr, "randsign"},
    {nullptr, pf1304, nullptr, "floatrand"},
    {nullptr, pf1305, nullptr, "floatrandvalue"},
    {nullptr, pf1306, nullptr, "floatrandvaluesign"},
    {pi1307, nullptr, nullptr, "setParam"},
    {pi1308, nullptr, nullptr, "getLoop"},
    {pi1309, nullptr, nullptr, "mod"},
    {nullptr, pf1310, nullptr, "frc"},
    {pi1311, nullptr, nullptr, "playAnim"},
    {pi1312, nullptr, nullptr, "setColor"},
    {pi1313, nullptr, nullptr, "setScale"},
    {pi1314, nullptr, nullptr, "addText"},
    {pi1315, nullptr, nullptr, "setTextPos"},
    {pi1316, nullptr, nullptr, "setTextOffPos"},
    {pi1317, nullptr, nullptr, "setTextOffZoom"},
    {pi1318, nullptr, nullptr, "setTextState"},
    {pi1319, nullptr, nullptr, "setTextAnim"},
    {pi1320, nullptr, nullptr, "setTextAnimMulti"},
    {pi1321, nullptr, nullptr, "setTextZoomAnimMulti"},
    {pi1322, nullptr, nullptr, "setTextZoomAnim"},
    {pi1323, nullptr, nullptr, "interpolation"},
    {pi1324, nullptr, nullptr, "matricesLoad"},
    {pi1325, nullptr, nullptr, "mulView"},
    {pi1326, nullptr, nullptr, "mulViewProj"},
    {nullptr, pf1327, nullptr, "mulViewProjRHW"},
    {nullptr, pf1328, nullptr, "mulViewProjZ"},
    {nullptr, pf1329, nullptr, "mulViewZ"},
    {pi1330, nullptr, nullptr, "mulViewProjViewport"},
    {nullptr, pf1331, nullptr, "mulViewProjViewportZ"},
    {pi1332, nullptr, nullptr, "mulWorld"},
    {pi1333, nullptr, nullptr, "mulWorldView"},
    {pi1334, nullptr, nullptr, "mulWorldViewProjViewport"},
    {pi1335, nullptr, nullptr, "loadView"},
    {pi1336, nullptr, nullptr, "loadViewProj"},
    {pi1337, nullptr, nullptr, "loadViewProjViewport"},
    {pi1338, nullptr, nullptr, "loadProj"},
    {pi1339, nullptr, nullptr, "loadViewport"},
    {pi1340, nullptr, nullptr, "getVectorObject"},
    {pi1341, nullptr, nullptr, "getVectorObject2d"},
    {pi1342, nullptr, nullptr, "getVectorObjectFace"},
    {pi1343, nullptr, nullptr, "getObject"},
    {pi1344, nullptr, nullptr, "getObject2d"},
    {pi1345, nullptr, nullptr, "worldCopyToClipboard"},
    {pi1346, nullptr, nullptr, "addedCopyToClipboard"},
    {pi1347, nullptr, nullptr, "setTagWorld"},
    {pi1348, nullptr, nullptr, "setTagAdded"},
    {pi1349, nullptr, nullptr, "setTagWorldVisible"},
    {pi1350, nullptr, nullptr, "setTagAddedVisible"},
    {pi1351, nullptr, nullptr, "setTagWorldOcclusionNonVisible"},
    {pi1352, nullptr, nullptr, "setTagAddedOcclusionNonVisible"},
    {pi1353, nullptr, nullptr, "testOcclusionWorld"},
    {pi1354, nullptr, nullptr, "testOcclusionAdded"},
    {pi1355, nullptr, nullptr, "testOcclusion"},
    {pi1356, nullptr, nullptr, "worldCloser"},
    {pi1357, nullptr, nullptr, "addedCloser"},
    {pi1358, nullptr, nullptr, "nonVisibleAddedCloserFind"},
    {pi1359, nullptr, nullptr, "nonVisibleAddedCloser"},
    {pi1360, nullptr, nullptr, "addedTAGCloserFind"},
    {pi1361, nullptr, nullptr, "addedTAGCloserFind2"},
    {pi1362, nullptr, nullptr, "addedTAGCloser"},
    {nullptr, pf1363, nullptr, "distanceToAdded"},
    {nullptr, pf1364, nullptr, "angleRotateY"},
    {nullptr, pf1365, nullptr, "angleRotateYInterpole"},
    {nullptr, pf1366, nullptr, "angleRotateSetY"},
    {pi1367, nullptr, nullptr, "tagWorldCloser"},
    {pi1368, nullptr, nullptr, "tagAddedCloser"},
    {pi1369, nullptr, nullptr, "tagWorldName"},
    {pi1370, nullptr, nullptr, "tagAddedName"},
    {pi1371, nullptr, nullptr, "getTagWorld"},
    {pi1372, nullptr, nullptr, "getTagAdded"},
    {pi1373, nullptr, nullptr, "pointI"},
    {pi1374, nullptr, nullptr, "normalI"},
    {pi1375, nullptr, nullptr, "faceI"},
    {pi1376, nullptr, nullptr, "worldI"},
    {pi1377, nullptr, nullptr, "addedI"},
    {pi1378, nullptr, nullptr, "resultI"},
    {pi1379, nullptr, nullptr, "ballWorld"},
    {pi1380, nullptr, nullptr, "ballAdded"},
    {pi1381, nullptr, nullptr, "ballTaggedWorld"},
    {pi1382, nullptr, nullptr, "ballTaggedAdded"},
    {pi1383, nullptr, nullptr, "setTexturesTest"},
    {pi1384, nullptr, nullptr, "minimalCollide"},
    {pi1385, nullptr, nullptr, "nbWO"},
    {pi1386, nullptr, nullptr, "nbWOADD"},
    {pi1387, nullptr, nullptr, "radiusFBX"},
    {pi1388, nullptr, nullptr, "positionFBX"},
    {pi1389, nullptr, nullptr, "generatingFBX"},
    {pi1390, nullptr, nullptr, "functionCloneFBX"},
    {pi1391, nullptr, nullptr, "functionClonePreGenerateFBX"},
    {pi1392, nullptr, nullptr, "setVerticesFunctionGenerateFBX"},
    {pi1393, nullptr, nullptr, "heightWorlds"},
    {pi1394, nullptr, nullptr, "collideWorld"},
    {pi1395, nullptr, nullptr, "collideAdded"},
    {pi1396, nullptr, nullptr, "collideAddedUp"},
    {pi1397, nullptr, nullptr, "collideTagged"},
    {pi1398, nullptr, nullptr, "collideClone"},
    {pi1399, nullptr, nullptr, "collideAddedPlaced"},
    {pi1400, nullptr, nullptr, "collideAddedPlacedClosest"},
    {pi1401, nullptr, nullptr, "collideAddedLODPlaced"},
    {pi1402, nullptr, nullptr, "collideAddedPlacedScale"},
    {pi1403, nullptr, nullptr, "collideAddedLODPlacedScale"},
    {pi1404, nullptr, nullptr, "collideWorldPlaced"},
    {pi1405, nullptr, nullptr, "collideWorldPlacedClosest"},
    {pi1406, nullptr, nullptr, "collideWorldPlacedScale"},
    {pi1407, nullptr, nullptr, "collideWorldPlacedScaleClosest"},
    {pi1408, nullptr, nullptr, "isInABox"},
    {pi1409, nullptr, nullptr, "collideBounds"},
    {pi1410, nullptr, nullptr, "collideVoxel"},
    {pi1411, nullptr, nullptr, "setQuarterRaw"},
    {pi1412, nullptr, nullptr, "setQuartersRaw"},
    {pi1413, nullptr, nullptr, "setVectorQuartersRaw"},
    {pi1414, nullptr, nullptr, "vertexQuarter"},
    {pi1415, nullptr, nullptr, "collideAddedQuarter"},
    {pi1416, nullptr, nullptr, "collideAddedQuarterLOD"},
    {pi1417, nullptr, nullptr, "collideAddedQuarterPosition"},
    {pi1418, nullptr, nullptr, "collideAddedQuarterLODPosition"},
    {pi1419, nullptr, nullptr, "collideAddedQuarterPositionSin"},
    {pi1420, nullptr, nullptr, "collideAddedQuarterLODPositionSin"},
    {pi1421, nullptr, nullptr, "collideAddedQuarterPositionSinNoTest"},
    {pi1422, nullptr, nullptr, "collideAddedQuarterStage"},
    {pi1423, nullptr, nullptr, "collideAddedQuarterWallStage"},
    {pi1424, nullptr, nullptr, "collideAddedStage"},
    {pi1425, nullptr, nullptr, "collideAddedWallStage"},
    {pi1426, nullptr, nullptr, "collideWorldStage"},
    {pi1427, nullptr, nullptr, "collideWorldWallStage"},
    {pi1428, nullptr, nullptr, "reflexion"},
    {pi1429, nullptr, nullptr, "baseFromNormal"},
    {pi1430, nullptr, nullptr, "calcImpact"},
    {pi1431, nullptr, nullptr, "AutomaticallyCloneShaders"},
    {pi1432, nullptr, nullptr, "MultithreadCompileScripts"},
    {nullptr, pf1433, nullptr, "GetElapsedTime"},
    {pi1434, nullptr, nullptr, "nameWorld"},
    {pi1435, nullptr, nullptr, "nameAdded"},
    {pi1436, nullptr, nullptr, "resetTagWorld"},
    {pi1437, nullptr, nullptr, "resetTagAdded"},
    {pi1438, nullptr, nullptr, "calculateAll"},
    {pi1439, nullptr, nullptr, "isAddedVisible"},
    {pi1440, nullptr, nullptr, "isWorldVisible"},
    {pi1441, nullptr, nullptr, "isAddedAnimated"},
    {pi1442, nullptr, nullptr, "isWorldAnimated"},
    {pi1443, nullptr, nullptr, "zfar"},
    {pi1444, nullptr, nullptr, "zfarGlow"},
    {pi1445, nullptr, nullptr, "zfarShadows"},
    {pi1446, nullptr, nullptr, "zfarLOD"},
    {pi1447, nullptr, nullptr, "zfarParticles"},
    {pi1448, nullptr, nullptr, "zfarParticlesCalculate"},
    {pi1449, nullptr, nullptr, "shadowsLOD"},
    {pi1450, nullptr, nullptr, "shadowsInteriorLOD"},
    {pi1451, nullptr, nullptr, "setClipping"},
    {pi1452, nullptr, nullptr, "zfarWaterDiv"},
    {pi1453, nullptr, nullptr, "shadowMappingWide"},
    {pi1454, nullptr, nullptr, "visibleLightsGetNb"},
    {pi1455, nullptr, nullptr, "visibleLightsGetIndex"},
    {pi1456, nullptr, nullptr, "visibleLightsCalculate"},
    {pi1457, nullptr, nullptr, "visibleLightsReset"},
    {pi1458, nullptr, nullptr, "waitParallels"},
    {pi1459, nullptr, nullptr, "getAddedBounds"},
    {pi1460, nullptr, nullptr, "duplicateAdded"},
    {pi1461, nullptr, nullptr, "impostorAdded"},
    {pi1462, nullptr, nullptr, "setAddedTag"},
    {pi1463, nullptr, nullptr, "setAddedLinkCollision"},
    {pi1464, nullptr, nullptr, "resetBonesAnim"},
    {pi1465, nullptr, nullptr, "setBonesAnim"},
    {pi1466, nullptr, nullptr, "setAlterationBones"},
    {pi1467, nullptr, nullptr, "setWorldBones"},
    {pi1468, nullptr, nullptr, "setWorldBonesTwo"},
    {pi1469, nullptr, nullptr, "setWorldBonesScale"},
    {pi1470, nullptr, nullptr, "setWorldBonesEulers"},
    {pi1471, nullptr, nullptr, "getWorldBonesEulers"},
    {pi1472, nullptr, nullptr, "addWorldBonesEulers"},
    {pi1473, nullptr, nullptr, "setWorldBonesTranslate"},
    {pi1474, nullptr, nullptr, "getWorldBonesTranslate"},
    {pi1475, nullptr, nullptr, "addWorldBonesTranslate"},
    {pi1476, nullptr, nullptr, "createPropBonesTree"},
    {pi1477, nullptr, nullptr, "createPropFullBonesTree"},
    {pi1478, nullptr, nullptr, "createPropBonesTreeNoNorm"},
    {pi1479, nullptr, nullptr, "createPropFullBonesTreeNoNorm"},
    {pi1480, nullptr, nullptr, "createPropPlacedBonesTree"},
    {pi1481, nullptr, nullptr, "createPropPlacedFullBonesTree"},
    {pi1482, nullptr, nullptr, "createPropPlacedBonesTreeNoNorm"},
    {pi1483, nullptr, nullptr, "createPropPlacedFullBonesTreeNoNorm"},
    {pi1484, nullptr, nullptr, "createPropNodeBonesTree"},
    {pi1485, nullptr, nullptr, "createPropPlacedNodeBonesTree"},
    {pi1486, nullptr, nullptr, "resetKeyBonesTree"},
    {pi1487, nullptr, nullptr, "copyKeyBonesTree"},
    {pi1488, nullptr, nullptr, "addKeyBonesTree"},
    {pi1489, nullptr, nullptr, "quatsKeyBonesTree"},
    {pi1490, nullptr, nullptr, "eulersKeyBonesTree"},
    {pi1491, nullptr, nullptr, "copyKeysBonesTree"},
    {pi1492, nullptr, nullptr, "getNbNodesBonesTree"},
    {pi1493, nullptr, nullptr, "getDepthNodeBonesTree"},
    {pi1494, nullptr, nullptr, "getChildsNodeBonesTree"},
    {pi1495, nullptr, nullptr, "resetNodeKeyBonesTree"},
    {pi1496, nullptr, nullptr, "setEulersKeyBonesTree"},
    {pi1497, nullptr, nullptr, "getEulersKeyBonesTree"},
    {pi1498, nullptr, nullptr, "setPivotsKeyBonesTree"},
    {pi1499, nullptr, nullptr, "getPivotsKeyBonesTree"},
    {pi1500, nullptr, nullptr, "calcPhysicBonesTree"},
    {pi1501, nullptr, nullptr, "calcPhysicBaseBonesTree"},
    {pi1502, nullptr, nullptr, "calcPhysicFullBonesTree"},
    {pi1503, nullptr, nullptr, "calcPhysicRootFullBonesTree"},
    {pi1504, nullptr, nullptr, "setBonesTreeRootFixed"},
    {pi1505, nullptr, nullptr, "resetMorphAnim"},
    {pi1506, nullptr, nullptr, "setMorphAnim"},
    {pi1507, nullptr, nullptr, "setAddedMorph"},
    {pi1508, nullptr, nullptr, "setAnimBonesKey"},
    {pi1509, nullptr, nullptr, "setAnimMorphKey"},
    {pi1510, nullptr, nullptr, "setAnimPositions"},
    {pi1511, nullptr, nullptr, "setAnimRotations"},
    {pi1512, nullptr, nullptr, "setAnimPositionsAdded"},
    {pi1513, nullptr, nullptr, "setAnimRotationsAdded"},
    {pi1514, nullptr, nullptr, "setAnimCamera"},
    {pi1515, nullptr, nullptr, "setAnimTarget"},
    {pi1516, nullptr, nullptr, "setAnimZoom"},
    {pi1517, nullptr, nullptr, "getAnimNb"},
    {pi1518, nullptr, nullptr, "getAnimPositions"},
    {pi1519, nullptr, nullptr, "getAnimRotations"},
    {pi1520, nullptr, nullptr, "getAnimPositionsAdded"},
    {pi1521, nullptr, nullptr, "getAnimRotationsAdded"},
    {pi1522, nullptr, nullptr, "getAnimCamera"},
    {pi1523, nullptr, nullptr, "getAnimTarget"},
    {pi1524, nullptr, nullptr, "setBackground"},
    {pi1525, nullptr, nullptr, "positionAnimWorldObject"},
    {pi1526, nullptr, nullptr, "positionAnimWorldObjectAdded"},
    {pi1527, nullptr, nullptr, "rotationAnimWorldObject"},
    {pi1528, nullptr, nullptr, "rotationAnimWorldObjectAdded"},
    {pi1529, nullptr, nullptr, "orientationAnimWorldObjectAdded"},
    {pi1530, nullptr, nullptr, "positionMatrixAnimWorldObject"},
    {pi1531, nullptr, nullptr, "positionMatrixAnimWorldObjectAdded"},
    {pi1532, nullptr, nullptr, "orientationMatrixAnimWorldObject"},
    {pi1533, nullptr, nullptr, "orientationMatrixAnimWorldObjectAdded"},
    {pi1534, nullptr, nullptr, "interpolationAnimWorldObject"},
    {pi1535, nullptr, nullptr, "interpolationAnimWorldObjectAdded"},
    {pi1536, nullptr, nullptr, "interpolationAnimCamera"},
    {pi1537, nullptr, nullptr, "activateAnimation"},
    {pi1538, nullptr, nullptr, "globalAnimationCoo"},
    {pi1539, nullptr, nullptr, "globalAnimationRot"},
    {pi1540, nullptr, nullptr, "groupWorldVisible"},
    {pi1541, nullptr, nullptr, "groupAddedVisible"},
    {pi1542, nullptr, nullptr, "setSceneID"},
    {pi1543, nullptr, nullptr, "getSceneID"},
    {pi1544, nullptr, nullptr, "toggleAddedVisible"},
    {pi1545, nullptr, nullptr, "toggleWorldVisible"},
    {pi1546, nullptr, nullptr, "toggleAddedOnlyShadows"},
    {pi1547, nullptr, nullptr, "toggleWorldOnlyShadows"},
    {pi1548, nullptr, nullptr, "toggleAddedAnim"},
    {pi1549, nullptr, nullptr, "toggleAddedAnimRotation"},
    {pi1550, nullptr, nullptr, "toggleWorldAnim"},
    {pi1551, nullptr, nullptr, "isMouseOnAdded"},
    {pi1552, nullptr, nullptr, "focus"},
    {pi1553, nullptr, nullptr, "focusAdded"},
    {pi1554, nullptr, nullptr, "focusClone"},
    {pi1555, nullptr, nullptr, "Focus"},
    {pi1556, nullptr, nullptr, "FocusAdded"},
    {pi1557, nullptr, nullptr, "cameraObjectX"},
    {pi1558, nullptr, nullptr, "cameraObjectY"},
    {pi1559, nullptr, nullptr, "cameraObjectZ"},
    {pi1560, nullptr, nullptr, "camerAddedX"},
    {pi1561, nullptr, nullptr, "camerAddedY"},
    {pi1562, nullptr, nullptr, "camerAddedZ"},
    {pi1563, nullptr, nullptr, "cameraTrack"},
    {pi1564, nullptr, nullptr, "noCameraTrack"},
    {pi1565, nullptr, nullptr, "CameraTrack"},
    {pi1566, nullptr, nullptr, "unSetCameraPosition"},
    {pi1567, nullptr, nullptr, "resetCameraTargetVIEW"},
    {pi1568, nullptr, nullptr, "setOwnView"},
    {pi1569, nullptr, nullptr, "setCamera"},
    {pi1570, nullptr, nullptr, "setTarget"},
    {pi1571, nullptr, nullptr, "retrieveCameraTarget"},
    {pi1572, nullptr, nullptr, "retrieveCameraTarget2"},
    {pi1573, nullptr, nullptr, "toggleInteractions"},
    {pi1574, nullptr, nullptr, "stopAnim"},
    {pi1575, nullptr, nullptr, "setAnimSpeed"},
    {pi1576, nullptr, nullptr, "setObjectPosition"},
    {pi1577, nullptr, nullptr, "setObjectRotation"},
    {pi1578, nullptr, nullptr, "setObjectText"},
    {pi1579, nullptr, nullptr, "setObjectAddedPosition"},
    {pi1580, nullptr, nullptr, "setObjectAddedToAdded"},
    {pi1581, nullptr, nullptr, "setObjectAddedStartPosition"},
    {pi1582, nullptr, nullptr, "setObjectStartPosition"},
    {pi1583, nullptr, nullptr, "setObjectAddedRotation"},
    {pi1584, nullptr, nullptr, "setObjectAddedText"},
    {pi1585, nullptr, nullptr, "setTextAnimSpeed"},
    {pi1586, nullptr, nullptr, "setTextAnimZoomSpeed"},
    {pi1587, nullptr, nullptr, "setAddedMatrices"},
    {pi1588, nullptr, nullptr, "toggleAddedMatrices"},
    {pi1589, nullptr, nullptr, "getAddedMatrix"},
    {pi1590, nullptr, nullptr, "getAddedOrientationMatrix"},
    {pi1591, nullptr, nullptr, "getWorldMatrix"},
    {pi1592, nullptr, nullptr, "getWorldOrientationMatrix"},
    {pi1593, nullptr, nullptr, "setScriptAdded"},
    {pi1594, nullptr, nullptr, "getNbLine"},
    {pi1595, nullptr, nullptr, "setLine"},
    {pi1596, nullptr, nullptr, "gotoLabel"},
    {pi1597, nullptr, nullptr, "testStringScript"},
    {pi1598, nullptr, nullptr, "resetConditions"},
    {pi1599, nullptr, nullptr, "addCondition"},
    {pi1600, nullptr, nullptr, "resetActions"},
    {pi1601, nullptr, nullptr, "addAction"},
    {pi1602, nullptr, nullptr, "testCase"},
    {pi1603, nullptr, nullptr, "testInit"},
    {pi1604, nullptr, nullptr, "testStringCondition"},
    {pi1605, nullptr, nullptr, "testStringAction"},
    {pi1606, nullptr, nullptr, "testString"},
    {pi1607, nullptr, nullptr, "getStringsActionCondition"},
    {pi1608, nullptr, nullptr, "resetTextParam"},
    {pi1609, nullptr, nullptr, "setcTextParam"},
    {pi1610, nullptr, nullptr, "setfTextParam"},
    {pi1611, nullptr, nullptr, "setsTextParam"},
    {pi1612, nullptr, nullptr, "drawTextParam"},
    {pi1613, nullptr, nullptr, "drawCenteredTextParam"},
    {pi1614, nullptr, nullptr, "drawRightTextParam"},
    {pi1615, nullptr, nullptr, "drawText3DParam"},
    {pi1616, nullptr, nullptr, "getAddedTag"},
    {nullptr, pf1617, nullptr, "drawCar"},
    {pi1618, nullptr, nullptr, "drawString"},
    {pi1619, nullptr, nullptr, "drawStringMultiline"},
    {pi1620, nullptr, nullptr, "drawStringCenter"},
    {nullptr, pf1621, nullptr, "lenString"},
    {nullptr, pf1622, nullptr, "heightFont"},
    {pi1623, nullptr, nullptr, "createFont"},
    {pi1624, nullptr, nullptr, "createFontFromImage"},
    {pi1625, nullptr, nullptr, "setAlphaFont"},
    {pi1626, nullptr, nullptr, "freeFont"},
    {pi1627, nullptr, nullptr, "setFont"},
    {pi1628, nullptr, nullptr, "initConsole"},
    {pi1629, nullptr, nullptr, "drawConsole"},
    {pi1630, nullptr, nullptr, "drawConsoleBorder"},
    {pi1631, nullptr, nullptr, "print"},
    {pi1632, nullptr, nullptr, "printchar"},
    {pi1633, nullptr, nullptr, "border"},
    {pi1634, nullptr, nullptr, "scroll"},
    {pi1635, nullptr, nullptr, "scrollup"},
    {pi1636, nullptr, nullptr, "scrolldown"},
    {pi1637, nullptr, nullptr, "scrollleft"},
    {pi1638, nullptr, nullptr, "scrollright"},
    {pi1639, nullptr, nullptr, "fullscrollup"},
    {pi1640, nullptr, nullptr, "fullscrolldown"},
    {pi1641, nullptr, nullptr, "console"},
    {pi1642, nullptr, nullptr, "locate"},
    {pi1643, nullptr, nullptr, "bgalpha"},
    {pi1644, nullptr, nullptr, "bgcolor"},
    {pi1645, nullptr, nullptr, "color"},
    {pi1646, nullptr, nullptr, "cls"},
    {pi1647, nullptr, nullptr, "locationx"},
    {pi1648, nullptr, nullptr, "locationy"},
    {pi1649, nullptr, nullptr, "coordx"},
    {pi1650, nullptr, nullptr, "coordy"},
    {pi1651, nullptr, nullptr, "getcolor"},
    {nullptr, nullptr, pc1652, "gettext"},
    {nullptr, nullptr, pc1653, "gettextspace"},
    {pi1654, nullptr, nullptr, "leftspace"},
    {pi1655, nullptr, nullptr, "rightspace"},
    {nullptr, nullptr, pc1656, "linefeed"},
    {pi1657, nullptr, nullptr, "charfeed"},
    {nullptr, nullptr, pc1658, "leftspacechar"},
    {nullptr, nullptr, pc1659, "rightspacechar"},
    {pi1660, nullptr, nullptr, "nextcodeline"},
    {pi1661, nullptr, nullptr, "retrieveint"},
    {nullptr, pf1662, nullptr, "retrievefloat"},
    {pi1663, nullptr, nullptr, "strretrieveint"},
    {nullptr, pf1664, nullptr, "strretrievefloat"},
    {nullptr, nullptr, pc1665, "parentheses"},
    {nullptr, nullptr, pc1666, "brackets"},
    {nullptr, nullptr, pc1667, "bracketsoffset"},
    {nullptr, nullptr, pc1668, "guillemets"},
    {pi1669, nullptr, nullptr, "strparentheses"},
    {pi1670, nullptr, nullptr, "strparenthesesbool"},
    {pi1671, nullptr, nullptr, "strmatchingntervals"},
    {pi1672, nullptr, nullptr, "strbrackets"},
    {pi1673, nullptr, nullptr, "strbracketsoffset"},
    {pi1674, nullptr, nullptr, "strguillemets"},
    {nullptr, nullptr, pc1675, "dissociatecomma"},
    {pi1676, nullptr, nullptr, "strdissociatecomma"},
    {nullptr, nullptr, pc1677, "dissociate"},
    {pi1678, nullptr, nullptr, "strdissociate"},
    {nullptr, nullptr, pc1679, "dissociatenoprth"},
    {nullptr, nullptr, pc1680, "dissociatenostring"},
    {nullptr, nullptr, pc1681, "listdirString"},
    {pi1682, nullptr, nullptr, "copyFile"},
    {pi1683, nullptr, nullptr, "importFile"},
    {pi1684, nullptr, nullptr, "insideOf"},
    {nullptr, pf1685, nullptr, "distanceTo"},
    {pi1686, nullptr, nullptr, "placeObjectOn"},
    {pi1687, nullptr, nullptr, "placeAddedOn"},
    {nullptr, pf1688, nullptr, "radius"},
    {nullptr, pf1689, nullptr, "radiusAdded"},
    {nullptr, pf1690, nullptr, "getWorldDistanceToGround"},
    {nullptr, pf1691, nullptr, "getAddedDistanceToGround"},
    {pi1692, nullptr, nullptr, "insideCube"},
    {pi1693, nullptr, nullptr, "insideCylinder"},
    {pi1694, nullptr, nullptr, "insideCylinderAxe"},
    {pi1695, nullptr, nullptr, "insideSphere"},
    {pi1696, nullptr, nullptr, "restoreCameraSettings"},
    {pi1697, nullptr, nullptr, "getSecondarySurfaceWidth"},
    {pi1698, nullptr, nullptr, "getSecondarySurfaceHeight"},
    {pi1699, nullptr, nullptr, "setupSecondarySurface"},
    {pi1700, nullptr, nullptr, "restoreSecondarySurfaces"},
    {pi1701, nullptr, nullptr, "setDistanceToScreen"},
    {nullptr, pf1702, nullptr, "getDistanceToScreen"},
    {pi1703, nullptr, nullptr, "setFov"},
    {pi1704, nullptr, nullptr, "setFovBase"},
    {pi1705, nullptr, nullptr, "setNearFar"},
    {pi1706, nullptr, nullptr, "isBoxVisible"},
    {pi1707, nullptr, nullptr, "isBoxPositionVisible"},
    {pi1708, nullptr, nullptr, "isBoxVisiblePlane"},
    {pi1709, nullptr, nullptr, "setFourtyAngle"},
    {pi1710, nullptr, nullptr, "executeYUB"},
    {pi1711, nullptr, nullptr, "setExecuteYUB"},
    {pi1712, nullptr, nullptr, "cmpExecuteYUB"},
    {pi1713, nullptr, nullptr, "stopModule"},
    {pi1714, nullptr, nullptr, "isBaseYUB"},
    {pi1715, nullptr, nullptr, "getNameYUB"},
    {pi1716, nullptr, nullptr, "getNamePreviousYUB"},
    {pi1717, nullptr, nullptr, "secondarySceneDeferring"},
    {pi1718, nullptr, nullptr, "sceneDeferring"},
    {pi1719, nullptr, nullptr, "fullSceneDeferring"},
    {pi1720, nullptr, nullptr, "sceneLoadActivateDeferring"},
    {pi1721, nullptr, nullptr, "sceneLoadDeferringStart"},
    {pi1722, nullptr, nullptr, "secondarySceneSetInt"},
    {pi1723, nullptr, nullptr, "secondarySceneSetFloat"},
    {pi1724, nullptr, nullptr, "secondarySceneSetVector"},
    {pi1725, nullptr, nullptr, "secondarySceneSetMatrix"},
    {pi1726, nullptr, nullptr, "secondarySceneGetInt"},
    {nullptr, pf1727, nullptr, "secondarySceneGetFloat"},
    {pi1728, nullptr, nullptr, "secondarySceneGetVector"},
    {pi1729, nullptr, nullptr, "secondarySceneGetMatrix"},
    {pi1730, nullptr, nullptr, "secondarySceneOPEN"},
    {pi1731, nullptr, nullptr, "secondarySceneLOOP"},
    {pi1732, nullptr, nullptr, "secondarySceneLOOPNoCamera"},
    {pi1733, nullptr, nullptr, "secondarySceneLOOPNoCameraNoAnim"},
    {pi1734, nullptr, nullptr, "secondarySceneCLOSE"},
    {pi1735, nullptr, nullptr, "secondarySceneActualTextures"},
    {pi1736, nullptr, nullptr, "secondarySceneActual"},
    {pi1737, nullptr, nullptr, "secondarySceneClipping"},
    {pi1738, nullptr, nullptr, "secondaryGetSceneIndex"},
    {pi1739, nullptr, nullptr, "setupTextureLoadYUB"},
    {pi1740, nullptr, nullptr, "secondarySceneLoadingWithBasicTextures"},
    {pi1741, nullptr, nullptr, "secondarySceneLoad"},
    {pi1742, nullptr, nullptr, "secondarySceneLoadSharedTextures"},
    {pi1743, nullptr, nullptr, "secondarySceneLoadSharedTexturesAndObjects"},
    {pi1744, nullptr, nullptr, "secondarySceneFromScript"},
    {pi1745, nullptr, nullptr, "secondarySceneLoadFromScript"},
    {pi1746, nullptr, nullptr, "secondarySceneLoadSharedTexturesFromScript"},
    {pi1747, nullptr, nullptr, "secondarySceneClassFromScript"},
    {pi1748, nullptr, nullptr, "secondarySceneFromString"},
    {pi1749, nullptr, nullptr, "secondarySceneLoadFromString"},
    {pi1750, nullptr, nullptr, "secondarySceneLoadSharedTexturesFromString"},
    {pi1751, nullptr, nullptr, "secondarySceneClassFromString"},
    {pi1752, nullptr, nullptr, "secondarySceneLoadAsClass"},
    {pi1753, nullptr, nullptr, "secondarySceneUnloadClass"},
    {pi1754, nullptr, nullptr, "drawVirtualPad"},
    {pi1755, nullptr, nullptr, "splitViewPad"},
    {pi1756, nullptr, nullptr, "specialPad"},
    {pi1757, nullptr, nullptr, "secondarySceneDuplicate"},
    {pi1758, nullptr, nullptr, "secondarySceneSwitchParent"},
    {pi1759, nullptr, nullptr, "secondarySceneSwitchBack"},
    {pi1760, nullptr, nullptr, "secondarySceneToggleLights"},
    {pi1761, nullptr, nullptr, "secondarySceneToggleFixedLights"},
    {pi1762, nullptr, nullptr, "secondarySceneVirtualize"},
    {pi1763, nullptr, nullptr, "secondarySceneForceDynamicLights"},
    {pi1764, nullptr, nullptr, "secondarySceneAddedSleep"},
    {pi1765, nullptr, nullptr, "secondarySceneAddedPack"},
    {pi1766, nullptr, nullptr, "secondarySceneAddedAwake"},
    {pi1767, nullptr, nullptr, "secondarySceneWorldSleep"},
    {pi1768, nullptr, nullptr, "secondarySceneWorldPack"},
    {pi1769, nullptr, nullptr, "secondarySceneWorldAwake"},
    {pi1770, nullptr, nullptr, "WorldSleep"},
    {pi1771, nullptr, nullptr, "WorldPack"},
    {pi1772, nullptr, nullptr, "WorldAwake"},
    {pi1773, nullptr, nullptr, "AddedSleep"},
    {pi1774, nullptr, nullptr, "AddedPack"},
    {pi1775, nullptr, nullptr, "AddedAwake"},
    {pi1776, nullptr, nullptr, "waitWorks"},
    {pi1777, nullptr, nullptr, "sameShaderForLOD"},
    {pi1778, nullptr, nullptr, "secondarySceneDraw"},
    {pi1779, nullptr, nullptr, "secondarySceneDrawLight"},
    {pi1780, nullptr, nullptr, "secondarySceneDrawLightRange"},
    {pi1781, nullptr, nullptr, "secondarySceneDrawSpotLight"},
    {pi1782, nullptr, nullptr, "secondarySceneDrawSpotLightRange"},
    {pi1783, nullptr, nullptr, "secondarySceneDrawSpotMap"},
    {pi1784, nullptr, nullptr, "secondarySceneDrawSpotMapRange"},
    {pi1785, nullptr, nullptr, "secondarySceneUnregisterAll"},
    {pi1786, nullptr, nullptr, "secondarySceneDrawClones"},
    {pi1787, nullptr, nullptr, "secondarySceneRegister"},
    {pi1788, nullptr, nullptr, "secondarySceneUnregister"},
    {pi1789, nullptr, nullptr, "secondarySceneRegisterAsMain"},
    {pi1790, nullptr, nullptr, "secondarySceneUnregisterAsMain"},
    {pi1791, nullptr, nullptr, "secondarySceneDuplicateClones"},
    {pi1792, nullptr, nullptr, "secondarySceneFree"},
    {pi1793, nullptr, nullptr, "secondaryScenePush"},
    {pi1794, nullptr, nullptr, "secondaryScenePop"},
    {pi1795, nullptr, nullptr, "secondarySceneSetTranslation"},
    {pi1796, nullptr, nullptr, "secondarySceneSetRotation"},
    {pi1797, nullptr, nullptr, "secondarySceneSetMatrix"},
    {pi1798, nullptr, nullptr, "secondarySceneGetBaseTranslation"},
    {pi1799, nullptr, nullptr, "secondarySceneGetBaseRotation"},
    {pi1800, nullptr, nullptr, "secondarySceneGetBaseMatrix"},
    {pi1801, nullptr, nullptr, "secondarySceneGetActualBaseTranslation"},
    {pi1802, nullptr, nullptr, "secondarySceneGetActualBaseRotation"},
    {pi1803, nullptr, nullptr, "secondarySceneGetActualBaseMatrix"},
    {pi1804, nullptr, nullptr, "secondarySceneExecute"},
    {pi1805, nullptr, nullptr, "secondarySceneCamera"},
    {pi1806, nullptr, nullptr, "nbStackSecondaryScene"},
    {pi1807, nullptr, nullptr, "stackSecondaryScene"},
    {pi1808, nullptr, nullptr, "executeFunction"},
    {pi1809, nullptr, nullptr, "executeMainClassFunction"},
    {pi1810, nullptr, nullptr, "secondarySceneExecuteMethod"},
    {nullptr, pf1811, nullptr, "secondarySceneExecuteMethodFloat"},
    {pi1812, nullptr, nullptr, "secondarySceneGetMethod"},
    {pi1813, nullptr, nullptr, "secondarySceneExecuteMethodPtr"},
    {nullptr, pf1814, nullptr, "secondarySceneExecuteMethodFloatPtr"},
    {pi1815, nullptr, nullptr, "getXYZPivotBonesTree"},
    {pi1816, nullptr, nullptr, "getEulersPivotBonesTree"},
    {pi1817, nullptr, nullptr, "getLocalXYZPivotBonesTree"},
    {pi1818, nullptr, nullptr, "getLocalApplyXYZPivotBonesTree"},
    {pi1819, nullptr, nullptr, "getLocalApplyEulersPivotBonesTree"},
    {pi1820, nullptr, nullptr, "getXYZPivotBonesTreeClone"},
    {pi1821, nullptr, nullptr, "getEulersPivotBonesTreeClone"},
    {pi1822, nullptr, nullptr, "getOrientationPivotBonesTreeClone"},
    {pi1823, nullptr, nullptr, "getOrientationEulersPivotBonesTreeClone"},
    {pi1824, nullptr, nullptr, "getMatrixPivotBonesTreeClone"},
    {pi1825, nullptr, nullptr, "getLocalOrientationPivotBonesTree"},
    {pi1826, nullptr, nullptr, "getLocalMatrixPivotBonesTree"},
    {pi1827, nullptr, nullptr, "getPositionPivotBonesObjTree"},
    {pi1828, nullptr, nullptr, "getRotationEulersPivotBonesObjTree"},
    {nullptr, pf1829, nullptr, "getDistanceToGroundBonesTree"},
    {nullptr, pf1830, nullptr, "getHorizontalRadiusBonesTree"},
    {pi1831, nullptr, nullptr, "getLocalXYZPivotBonesTreeClone"},
    {pi1832, nullptr, nullptr, "getLocalOrientationPivotBonesTreeClone"},
    {pi1833, nullptr, nullptr, "getLocalMatrixPivotBonesTreeClone"},
    {pi1834, nullptr, nullptr, "setCloneBonesPose"},
    {pi1835, nullptr, nullptr, "setCloneBonesNodeEulers"},
    {pi1836, nullptr, nullptr, "getCloneTransformationPivotBone"},
    {pi1837, nullptr, nullptr, "getCloneTransformationPivotBoneN"},
    {pi1838, nullptr, nullptr, "getCloneRotationPivotBone"},
    {pi1839, nullptr, nullptr, "getClonePositionPivotBone"},
    {pi1840, nullptr, nullptr, "getCloneRotationPivotBoneN"},
    {pi1841, nullptr, nullptr, "getClonePositionPivotBoneN"},
    {pi1842, nullptr, nullptr, "getCloneNbVerticesBone"},
    {pi1843, nullptr, nullptr, "getClonePositionVertexBoneBase"},
    {pi1844, nullptr, nullptr, "getClonePositionVertexBone"},
    {pi1845, nullptr, nullptr, "LOG"},
    {pi1846, nullptr, nullptr, "LOGi"},
    {pi1847, nullptr, nullptr, "LOGf"},
    {pi1848, nullptr, nullptr, "textureBetween"},
    {pi1849, nullptr, nullptr, "intersection"},
    {pi1850, nullptr, nullptr, "intersectionAdditionnals"},
    {pi1851, nullptr, nullptr, "intersectionWO"},
    {pi1852, nullptr, nullptr, "intersectionWOADD"},
    {pi1853, nullptr, nullptr, "getI"},
    {pi1854, nullptr, nullptr, "getNormalI"},
    {nullptr, pf1855, nullptr, "getIX"},
    {nullptr, pf1856, nullptr, "getIY"},
    {nullptr, pf1857, nullptr, "getIZ"},
    {pi1858, nullptr, nullptr, "getIAdded"},
    {pi1859, nullptr, nullptr, "getNormalIAdded"},
    {nullptr, pf1860, nullptr, "getIXAdded"},
    {nullptr, pf1861, nullptr, "getIYAdded"},
    {nullptr, pf1862, nullptr, "getIZAdded"},
    {pi1863, nullptr, nullptr, "getMappingInfos"},
    {pi1864, nullptr, nullptr, "getMappingInfosAdded"},
    {pi1865, nullptr, nullptr, "getValueMIR"},
    {pi1866, nullptr, nullptr, "getValueMIG"},
    {pi1867, nullptr, nullptr, "getValueMIB"},
    {pi1868, nullptr, nullptr, "getValueMIA"},
    {pi1869, nullptr, nullptr, "getValueMIColor"},
    {nullptr, pf1870, nullptr, "getValueMIAlpha"},
    {pi1871, nullptr, nullptr, "getValueMICoord"},
    {nullptr, pf1872, nullptr, "getX"},
    {nullptr, pf1873, nullptr, "getY"},
    {nullptr, pf1874, nullptr, "getZ"},
    {nullptr, pf1875, nullptr, "getRX"},
    {nullptr, pf1876, nullptr, "getRY"},
    {nullptr, pf1877, nullptr, "getRZ"},
    {nullptr, pf1878, nullptr, "getAddX"},
    {nullptr, pf1879, nullptr, "getAddY"},
    {nullptr, pf1880, nullptr, "getAddZ"},
    {nullptr, pf1881, nullptr, "getAddRX"},
    {nullptr, pf1882, nullptr, "getAddRY"},
    {nullptr, pf1883, nullptr, "getAddRZ"},
    {nullptr, pf1884, nullptr, "getWorldMaxY"},
    {nullptr, pf1885, nullptr, "getAddedMaxY"},
    {pi1886, nullptr, nullptr, "getWorldMatrixXYZ"},
    {pi1887, nullptr, nullptr, "getWorldMatrixRXYZ"},
    {pi1888, nullptr, nullptr, "getAddedMatrixXYZ"},
    {pi1889, nullptr, nullptr, "getAddedMatrixRXYZ"},
    {pi1890, nullptr, nullptr, "setWorldMatrix"},
    {pi1891, nullptr, nullptr, "setAddedMatrix"},
    {pi1892, nullptr, nullptr, "getWorldMatrix"},
    {pi1893, nullptr, nullptr, "getAddedMatrix"},
    {pi1894, nullptr, nullptr, "getWorldXYZ"},
    {pi1895, nullptr, nullptr, "getWorldRXYZ"},
    {pi1896, nullptr, nullptr, "getAddedXYZ"},
    {pi1897, nullptr, nullptr, "setWorldVectorXYZ"},
    {pi1898, nullptr, nullptr, "setWorldVectorRXYZ"},
    {pi1899, nullptr, nullptr, "setAddedVectorXYZ"},
    {pi1900, nullptr, nullptr, "setAddedVectorRXYZ"},
    {pi1901, nullptr, nullptr, "isAddedMorph"},
    {pi1902, nullptr, nullptr, "isAddedImpostor"},
    {pi1903, nullptr, nullptr, "hasAddedLOD"},
    {pi1904, nullptr, nullptr, "getObjectWnv"},
    {pi1905, nullptr, nullptr, "getObjectWnf"},
    {pi1906, nullptr, nullptr, "getObjectAnv"},
    {pi1907, nullptr, nullptr, "getObjectAnf"},
    {pi1908, nullptr, nullptr, "worldCalculate"},
    {pi1909, nullptr, nullptr, "addedCalculate"},
    {pi1910, nullptr, nullptr, "worldCalculateTreeMorphMatrix"},
    {pi1911, nullptr, nullptr, "addedCalculateTreeMorphMatrix"},
    {pi1912, nullptr, nullptr, "worldCalculateTreeMorph"},
    {pi1913, nullptr, nullptr, "addedCalculateTreeMorph"},
    {pi1914, nullptr, nullptr, "addedMatrix"},
    {pi1915, nullptr, nullptr, "addedOrientationMatrix"},
    {pi1916, nullptr, nullptr, "addedImpostor"},
    {pi1917, nullptr, nullptr, "getLongerDirection"},
    {pi1918, nullptr, nullptr, "getLongerDirectionAdd"},
    {pi1919, nullptr, nullptr, "getLongerDirectionCalc"},
    {pi1920, nullptr, nullptr, "getLongerDirectionAddCalc"},
    {pi1921, nullptr, nullptr, "getLongerDirectionFrom"},
    {pi1922, nullptr, nullptr, "getLongerDirectionFromAdd"},
    {pi1923, nullptr, nullptr, "getLongerDirectionFromCalc"},
    {pi1924, nullptr, nullptr, "getLongerDirectionFromAddCalc"},
    {pi1925, nullptr, nullptr, "getCloserVertex"},
    {pi1926, nullptr, nullptr, "getCloserVertexCalc"},
    {pi1927, nullptr, nullptr, "getCloserVertexAdded"},
    {pi1928, nullptr, nullptr, "getCloserVertexAddedCalc"},
    {pi1929, nullptr, nullptr, "setWorldPrecalc"},
    {pi1930, nullptr, nullptr, "setWorldPrecalcCalc"},
    {pi1931, nullptr, nullptr, "setAddedPrecalc"},
    {pi1932, nullptr, nullptr, "setAddedPrecalcCalc"},
    {pi1933, nullptr, nullptr, "intersectedNavMeshFace"},
    {pi1934, nullptr, nullptr, "getWorldNavMeshFace"},
    {pi1935, nullptr, nullptr, "getAddedNavMeshFace"},
    {pi1936, nullptr, nullptr, "getWorldNavMeshFace3D"},
    {pi1937, nullptr, nullptr, "getAddedNavMeshFace3D"},
    {pi1938, nullptr, nullptr, "getWorldNavMeshFace3DVector"},
    {pi1939, nullptr, nullptr, "getAddedNavMeshFace3DVector"},
    {pi1940, nullptr, nullptr, "getWorldNavMeshNextFromVector"},
    {pi1941, nullptr, nullptr, "getAddedNavMeshNextFromVector"},
    {pi1942, nullptr, nullptr, "getWorldRecNavMeshNextFromVector"},
    {pi1943, nullptr, nullptr, "getAddedRecNavMeshNextFromVector"},
    {pi1944, nullptr, nullptr, "getWorldRecNavMeshNextFromVectorAvoid"},
    {pi1945, nullptr, nullptr, "getAddedRecNavMeshNextFromVectorAvoid"},
    {nullptr, pf1946, nullptr, "getObjectCalcWnX"},
    {nullptr, pf1947, nullptr, "getObjectCalcWnY"},
    {nullptr, pf1948, nullptr, "getObjectCalcWnZ"},
    {nullptr, pf1949, nullptr, "getObjectCalcWAddnX"},
    {nullptr, pf1950, nullptr, "getObjectCalcWAddnY"},
    {nullptr, pf1951, nullptr, "getObjectCalcWAddnZ"},
    {nullptr, pf1952, nullptr, "getObjectWnX"},
    {nullptr, pf1953, nullptr, "getObjectWnY"},
    {nullptr, pf1954, nullptr, "getObjectWnZ"},
    {nullptr, pf1955, nullptr, "getObjectWAddnX"},
    {nullptr, pf1956, nullptr, "getObjectWAddnY"},
    {nullptr, pf1957, nullptr, "getObjectWAddnZ"},
    {nullptr, pf1958, nullptr, "getObjectNormalWnX"},
    {nullptr, pf1959, nullptr, "getObjectNormalWnY"},
    {nullptr, pf1960, nullptr, "getObjectNormalWnZ"},
    {nullptr, pf1961, nullptr, "getObjectNormalWAddnX"},
    {nullptr, pf1962, nullptr, "getObjectNormalWAddnY"},
    {nullptr, pf1963, nullptr, "getObjectNormalWAddnZ"},
    {nullptr, pf1964, nullptr, "getObjectNormalCalcWnX"},
    {nullptr, pf1965, nullptr, "getObjectNormalCalcWnY"},
    {nullptr, pf1966, nullptr, "getObjectNormalCalcWnZ"},
    {nullptr, pf1967, nullptr, "getObjectNormalCalcWAddnX"},
    {nullptr, pf1968, nullptr, "getObjectNormalCalcWAddnY"},
    {nullptr, pf1969, nullptr, "getObjectNormalCalcWAddnZ"},
    {nullptr, pf1970, nullptr, "getObjectFaceNormalWnX"},
    {nullptr, pf1971, nullptr, "getObjectFaceNormalWnY"},
    {nullptr, pf1972, nullptr, "getObjectFaceNormalWnZ"},
    {nullptr, pf1973, nullptr, "getObjectFaceNormalWAddnX"},
    {nullptr, pf1974, nullptr, "getObjectFaceNormalWAddnY"},
    {nullptr, pf1975, nullptr, "getObjectFaceNormalWAddnZ"},
    {nullptr, pf1976, nullptr, "getObjectFaceNormalCalcWnX"},
    {nullptr, pf1977, nullptr, "getObjectFaceNormalCalcWnY"},
    {nullptr, pf1978, nullptr, "getObjectFaceNormalCalcWnZ"},
    {nullptr, pf1979, nullptr, "getObjectFaceNormalCalcWAddnX"},
    {nullptr, pf1980, nullptr, "getObjectFaceNormalCalcWAddnY"},
    {nullptr, pf1981, nullptr, "getObjectFaceNormalCalcWAddnZ"},
    {pi1982, nullptr, nullptr, "getAnimWorldVertexCoo"},
    {pi1983, nullptr, nullptr, "getAnimWorldVertexRandomHomogeneCoo"},
    {pi1984, nullptr, nullptr, "setWOTreeRandom"},
    {pi1985, nullptr, nullptr, "setWOTreeReset"},
    {pi1986, nullptr, nullptr, "setWOTreeResetEulersOnly"},
    {pi1987, nullptr, nullptr, "setWOTreeGetNodePosition"},
    {pi1988, nullptr, nullptr, "setWOTreeInverseCinematic"},
    {pi1989, nullptr, nullptr, "setWOTreeConvertToEulers"},
    {pi1990, nullptr, nullptr, "setWOTreeNodeEulers"},
    {pi1991, nullptr, nullptr, "setWOTreeNodeEulersV"},
    {pi1992, nullptr, nullptr, "getWOTreeNodeEulersV"},
    {pi1993, nullptr, nullptr, "setWOTreeStoreKey"},
    {pi1994, nullptr, nullptr, "setWOTreeReadKey"},
    {pi1995, nullptr, nullptr, "setWOTreeInterpolate"},
    {pi1996, nullptr, nullptr, "setWOTreeTwoInterpolate"},
    {pi1997, nullptr, nullptr, "getWOTreeNBNode"},
    {pi1998, nullptr, nullptr, "getWOTreeNodePivot"},
    {pi1999, nullptr, nullptr, "getWOTreeNodeNBNext"},
    {pi2000, nullptr, nullptr, "getWOTreeNodeIDNext"},
    {pi2001, nullptr, nullptr, "getWOTreeIndexBoneByName"},
    {pi2002, nullptr, nullptr, "getCloneIndexBoneByName"},
    {pi2003, nullptr, nullptr, "getWorldVertexCalc"},
    {pi2004, nullptr, nullptr, "getAddedVertexCalc"},
    {pi2005, nullptr, nullptr, "getWorldVertex"},
    {pi2006, nullptr, nullptr, "getAddedVertex"},
    {pi2007, nullptr, nullptr, "getWorldMorphVertex"},
    {pi2008, nullptr, nullptr, "getAddedMorphVertex"},
    {pi2009, nullptr, nullptr, "getWorldMorphNormal"},
    {pi2010, nullptr, nullptr, "getAddedMorphNormal"},
    {pi2011, nullptr, nullptr, "getWorldNormal"},
    {pi2012, nullptr, nullptr, "getAddedNormal"},
    {pi2013, nullptr, nullptr, "getWorldNormalCalc"},
    {pi2014, nullptr, nullptr, "getAddedNormalCalc"},
    {pi2015, nullptr, nullptr, "getWorldFaceNormal"},
    {pi2016, nullptr, nullptr, "getAddedFaceNormal"},
    {pi2017, nullptr, nullptr, "getWorldFaceNormalCalc"},
    {pi2018, nullptr, nullptr, "getAddedFaceNormalCalc"},
    {pi2019, nullptr, nullptr, "getWFaceIndices0"},
    {pi2020, nullptr, nullptr, "getWFaceIndices1"},
    {pi2021, nullptr, nullptr, "getWFaceIndices2"},
    {pi2022, nullptr, nullptr, "getWAddFaceIndices0"},
    {pi2023, nullptr, nullptr, "getWAddFaceIndices1"},
    {pi2024, nullptr, nullptr, "getWAddFaceIndices2"},
    {pi2025, nullptr, nullptr, "VBlock"},
    {pi2026, nullptr, nullptr, "VBunlock"},
    {pi2027, nullptr, nullptr, "setVertex"},
    {pi2028, nullptr, nullptr, "setNormal"},
    {pi2029, nullptr, nullptr, "setTexCoo"},
    {pi2030, nullptr, nullptr, "VIlock"},
    {pi2031, nullptr, nullptr, "VIunlock"},
    {pi2032, nullptr, nullptr, "setIndices"},
    {pi2033, nullptr, nullptr, "getNbPlanesWorldObject"},
    {pi2034, nullptr, nullptr, "getNormalPositionPlane"},
    {nullptr, pf2035, nullptr, "getAPlane"},
    {nullptr, pf2036, nullptr, "getBPlane"},
    {nullptr, pf2037, nullptr, "getCPlane"},
    {nullptr, pf2038, nullptr, "getDPlane"},
    {pi2039, nullptr, nullptr, "setXYZ"},
    {pi2040, nullptr, nullptr, "setAddedXYZ"},
    {pi2041, nullptr, nullptr, "setRXYZ"},
    {pi2042, nullptr, nullptr, "setAddedRXYZ"},
    {pi2043, nullptr, nullptr, "brushSet"},
    {pi2044, nullptr, nullptr, "brushSetForce"},
    {pi2045, nullptr, nullptr, "brushSetScale"},
    {nullptr, pf2046, nullptr, "brushForce"},
    {nullptr, pf2047, nullptr, "brushScale"},
    {pi2048, nullptr, nullptr, "brushApply"},
    {pi2049, nullptr, nullptr, "brushApply2D"},
    {pi2050, nullptr, nullptr, "brushCalc2D"},
    {pi2051, nullptr, nullptr, "brushApplyFace"},
    {pi2052, nullptr, nullptr, "brushEnablePointer"},
    {pi2053, nullptr, nullptr, "brushGetPointer"},
    {pi2054, nullptr, nullptr, "brushGetFace"},
    {pi2055, nullptr, nullptr, "brushSetKoef"},
    {pi2056, nullptr, nullptr, "brushSetMethod"},
    {pi2057, nullptr, nullptr, "boundingsWorld"},
    {pi2058, nullptr, nullptr, "boundingsWorldCalc"},
    {pi2059, nullptr, nullptr, "boundingsAdded"},
    {pi2060, nullptr, nullptr, "boundingsAddedCalc"},
    {pi2061, nullptr, nullptr, "worldGetBounds"},
    {pi2062, nullptr, nullptr, "addedGetBounds"},
    {pi2063, nullptr, nullptr, "worldGetBaseBounds"},
    {pi2064, nullptr, nullptr, "addedGetBaseBounds"},
    {pi2065, nullptr, nullptr, "worldGetBaseKeyBounds"},
    {pi2066, nullptr, nullptr, "addedGetBaseKeyBounds"},
    {pi2067, nullptr, nullptr, "mappingParadize"},
    {pi2068, nullptr, nullptr, "mappingPlanar"},
    {pi2069, nullptr, nullptr, "mappingPlanarBounds"},
    {pi2070, nullptr, nullptr, "mappingPlanarBoundsOrtho"},
    {pi2071, nullptr, nullptr, "mappingPlanarBoundsXYZ"},
    {pi2072, nullptr, nullptr, "mappingSpherical"},
    {pi2073, nullptr, nullptr, "mappingCylindrical"},
    {pi2074, nullptr, nullptr, "meshLinear"},
    {pi2075, nullptr, nullptr, "meshLinearFull"},
    {pi2076, nullptr, nullptr, "meshApply"},
    {pi2077, nullptr, nullptr, "meshSetRef"},
    {nullptr, pf2078, nullptr, "radiusCalc"},
    {nullptr, pf2079, nullptr, "radiusAddedCalc"},
    {pi2080, nullptr, nullptr, "mappingInvert"},
    {pi2081, nullptr, nullptr, "mappingRotateLeft"},
    {pi2082, nullptr, nullptr, "mappingRotateRight"},
    {pi2083, nullptr, nullptr, "mappingScale"},
    {pi2084, nullptr, nullptr, "quickballReset"},
    {pi2085, nullptr, nullptr, "quickballSetParams"},
    {pi2086, nullptr, nullptr, "quickballSetScale"},
    {pi2087, nullptr, nullptr, "quickballResetAndMore"},
    {pi2088, nullptr, nullptr, "quickballSetSprite"},
    {pi2089, nullptr, nullptr, "quickballAdd"},
    {pi2090, nullptr, nullptr, "quickballAddV"},
    {pi2091, nullptr, nullptr, "quickballDraw"},
    {pi2092, nullptr, nullptr, "quickballSmokeDraw"},
    {pi2093, nullptr, nullptr, "quickballCloudDraw"},
    {pi2094, nullptr, nullptr, "quickballOwnerDraw"},
    {pi2095, nullptr, nullptr, "quickballSetup"},
    {pi2096, nullptr, nullptr, "quickballSetupAndMore"},
    {pi2097, nullptr, nullptr, "quickballDrawSilhouette"},
    {pi2098, nullptr, nullptr, "quickballZFight"},
    {pi2099, nullptr, nullptr, "quickballSetShaderBlack"},
    {pi2100, nullptr, nullptr, "quickballSetShaderBlackMorph"},
    {pi2101, nullptr, nullptr, "quickballSetDiffuse"},
    {pi2102, nullptr, nullptr, "metaballReset"},
    {pi2103, nullptr, nullptr, "metaballAdd"},
    {pi2104, nullptr, nullptr, "metaballSub"},
    {pi2105, nullptr, nullptr, "metaballAddV"},
    {pi2106, nullptr, nullptr, "metaballSubV"},
    {pi2107, nullptr, nullptr, "metaballAddTube"},
    {pi2108, nullptr, nullptr, "metaballSubTube"},
    {pi2109, nullptr, nullptr, "metaballCalculate"},
    {pi2110, nullptr, nullptr, "metaballDraw"},
    {pi2111, nullptr, nullptr, "metaballDrawEnvmap"},
    {pi2112, nullptr, nullptr, "metaballFree"},
    {pi2113, nullptr, nullptr, "metaballUploadAdded"},
    {nullptr, pf2114, nullptr, "metaballPotential"},
    {pi2115, nullptr, nullptr, "metaballGradiant"},
    {pi2116, nullptr, nullptr, "volumBankStore"},
    {pi2117, nullptr, nullptr, "volumBankRead"},
    {pi2118, nullptr, nullptr, "volumEqui"},
    {pi2119, nullptr, nullptr, "volumInit"},
    {pi2120, nullptr, nullptr, "volumInitAdequation"},
    {pi2121, nullptr, nullptr, "volumFree"},
    {pi2122, nullptr, nullptr, "volumInterpol"},
    {pi2123, nullptr, nullptr, "volumIncrementDecrementOne"},
    {pi2124, nullptr, nullptr, "volumIter"},
    {pi2125, nullptr, nullptr, "volumScaleXYZ"},
    {pi2126, nullptr, nullptr, "volumPatch"},
    {pi2127, nullptr, nullptr, "volumCreate"},
    {pi2128, nullptr, nullptr, "volumBoolAdd"},
    {pi2129, nullptr, nullptr, "volumBoolSub"},
    {pi2130, nullptr, nullptr, "volumBoolAddStrict"},
    {pi2131, nullptr, nullptr, "volumBoolSubStrict"},
    {pi2132, nullptr, nullptr, "volumClear"},
    {pi2133, nullptr, nullptr, "volumGetDimension"},
    {pi2134, nullptr, nullptr, "volumLine"},
    {pi2135, nullptr, nullptr, "volumCube"},
    {pi2136, nullptr, nullptr, "volumSphere"},
    {pi2137, nullptr, nullptr, "volumDraw"},
    {pi2138, nullptr, nullptr, "volumDrawShader"},
    {pi2139, nullptr, nullptr, "volumUploadAdded"},
    {pi2140, nullptr, nullptr, "volumXYZ"},
    {pi2141, nullptr, nullptr, "volumRXYZ"},
    {pi2142, nullptr, nullptr, "volumLoad"},
    {pi2143, nullptr, nullptr, "volumNew"},
    {pi2144, nullptr, nullptr, "volumSmooth"},
    {pi2145, nullptr, nullptr, "volumSetMin"},
    {pi2146, nullptr, nullptr, "volumSetMax"},
    {pi2147, nullptr, nullptr, "volumGetMin"},
    {pi2148, nullptr, nullptr, "volumGetMax"},
    {pi2149, nullptr, nullptr, "volumPoke"},
    {pi2150, nullptr, nullptr, "volumPeek"},
    {pi2151, nullptr, nullptr, "volumPokeV"},
    {pi2152, nullptr, nullptr, "volumPeekV"},
    {pi2153, nullptr, nullptr, "setWOtoDeformable"},
    {pi2154, nullptr, nullptr, "setWOtoDeformableSpring"},
    {pi2155, nullptr, nullptr, "setWOtoDeformableFixedUp"},
    {pi2156, nullptr, nullptr, "setWOtoDeformableSpringFixedUp"},
    {pi2157, nullptr, nullptr, "setDeformableMatrices"},
    {pi2158, nullptr, nullptr, "setDeformableFriction"},
    {pi2159, nullptr, nullptr, "setDeformableCollision"},
    {pi2160, nullptr, nullptr, "deleteDeformable"},
    {pi2161, nullptr, nullptr, "isStaticDeformable"},
    {pi2162, nullptr, nullptr, "isStaticDeformableParam"},
    {pi2163, nullptr, nullptr, "setDeformablesParams"},
    {pi2164, nullptr, nullptr, "setDeformablesProp"},
    {pi2165, nullptr, nullptr, "setDeformableRelaxation"},
    {pi2166, nullptr, nullptr, "setSizeDeformable"},
    {pi2167, nullptr, nullptr, "getAddedDeformable"},
    {pi2168, nullptr, nullptr, "getNbAddedDeformable"},
    {pi2169, nullptr, nullptr, "getStartJointDeformable"},
    {pi2170, nullptr, nullptr, "getEndJointDeformable"},
    {pi2171, nullptr, nullptr, "getStartJointAddedDeformable"},
    {pi2172, nullptr, nullptr, "getEndJointAddedDeformable"},
    {pi2173, nullptr, nullptr, "deleteJointDeformable"},
    {pi2174, nullptr, nullptr, "setCloneDeformable"},
    {pi2175, nullptr, nullptr, "setCloneDeformableSpring"},
    {pi2176, nullptr, nullptr, "setCloneDeformableFixedUp"},
    {pi2177, nullptr, nullptr, "setCloneDeformableSpringFixedUp"},
    {pi2178, nullptr, nullptr, "setCloneDeformableSmooth"},
    {pi2179, nullptr, nullptr, "setCloneDeformableSmoothFixedUp"},
    {pi2180, nullptr, nullptr, "setCloneDeformableMatrix"},
    {pi2181, nullptr, nullptr, "setCloneDeformableForce"},
    {pi2182, nullptr, nullptr, "setCloneDeformableCouple"},
    {pi2183, nullptr, nullptr, "setCloneDeformableForceLocal"},
    {pi2184, nullptr, nullptr, "getCloneDeformablePivot"},
    {pi2185, nullptr, nullptr, "setDeformableForce"},
    {pi2186, nullptr, nullptr, "setDeformableCouple"},
    {pi2187, nullptr, nullptr, "numberDeformable"},
    {pi2188, nullptr, nullptr, "getNbTreeBones"},
    {pi2189, nullptr, nullptr, "setDrawBonesDeformable"},
    {pi2190, nullptr, nullptr, "setDrawCloneBonesDeformable"},
    {pi2191, nullptr, nullptr, "resetFixedObjects"},
    {pi2192, nullptr, nullptr, "resetTags"},
    {pi2193, nullptr, nullptr, "addFixedObject"},
    {pi2194, nullptr, nullptr, "addFixedObjectAdded"},
    {pi2195, nullptr, nullptr, "addFixedObjectAddedImpostors"},
    {pi2196, nullptr, nullptr, "drawStuffsObjects"},
    {pi2197, nullptr, nullptr, "keepVoxelObject"},
    {pi2198, nullptr, nullptr, "addVoxelObjectFromFunction"},
    {pi2199, nullptr, nullptr, "addVoxelObjectFromCharPtr"},
    {pi2200, nullptr, nullptr, "setupVoxelObjectFromFunction"},
    {pi2201, nullptr, nullptr, "setupVoxelObjectFromCharPtr"},
    {pi2202, nullptr, nullptr, "updateVoxelObjectPartial"},
    {pi2203, nullptr, nullptr, "updateVoxelObjectPhysic"},
    {pi2204, nullptr, nullptr, "updateVoxelObjectFromFunction"},
    {pi2205, nullptr, nullptr, "updateVoxelObjectFromCharPtr"},
    {pi2206, nullptr, nullptr, "addVoxel"},
    {pi2207, nullptr, nullptr, "deleteEnvPhysic"},
    {pi2208, nullptr, nullptr, "deleteDuplicates"},
    {pi2209, nullptr, nullptr, "setOrthoDimension2D"},
    {pi2210, nullptr, nullptr, "setOrthoLimit"},
    {pi2211, nullptr, nullptr, "setDepthEnv"},
    {pi2212, nullptr, nullptr, "getEnvInfos"},
    {pi2213, nullptr, nullptr, "setEnvGravity"},
    {pi2214, nullptr, nullptr, "createEnvPhysic"},
    {nullptr, pf2215, nullptr, "ydownEnvPhysic"},
    {pi2216, nullptr, nullptr, "delProp"},
    {pi2217, nullptr, nullptr, "addProp"},
    {pi2218, nullptr, nullptr, "addPropClone"},
    {pi2219, nullptr, nullptr, "delPropClone"},
    {pi2220, nullptr, nullptr, "propCloneGet"},
    {pi2221, nullptr, nullptr, "cloneGetOmega"},
    {pi2222, nullptr, nullptr, "cloneSetOmega"},
    {pi2223, nullptr, nullptr, "cloneGetVelocity"},
    {pi2224, nullptr, nullptr, "cloneSetVelocity"},
    {pi2225, nullptr, nullptr, "addPropImpostor"},
    {pi2226, nullptr, nullptr, "delPropImpostor"},
    {pi2227, nullptr, nullptr, "impostorStatique"},
    {pi2228, nullptr, nullptr, "impostorDynamic"},
    {pi2229, nullptr, nullptr, "impostorDynamicNoGravity"},
    {pi2230, nullptr, nullptr, "impostorGet"},
    {pi2231, nullptr, nullptr, "impostorsClean"},
    {pi2232, nullptr, nullptr, "impostorSetVelocity"},
    {pi2233, nullptr, nullptr, "impostorGetVelocity"},
    {pi2234, nullptr, nullptr, "impostorSetOmega"},
    {pi2235, nullptr, nullptr, "impostorGetOmega"},
    {pi2236, nullptr, nullptr, "impostorGetInfos"},
    {pi2237, nullptr, nullptr, "calculateEnvPhysic"},
    {pi2238, nullptr, nullptr, "calculateThreadedEnvPhysic"},
    {pi2239, nullptr, nullptr, "waitThreadedEnvPhysic"},
    {pi2240, nullptr, nullptr, "setMulMass"},
    {pi2241, nullptr, nullptr, "addPlane"},
    {pi2242, nullptr, nullptr, "addPlaneWater"},
    {pi2243, nullptr, nullptr, "setCollisionFunctionEnvPhysic"},
    {pi2244, nullptr, nullptr, "unsetCollisionFunctionEnvPhysic"},
    {pi2245, nullptr, nullptr, "setFullProcessingPhysic"},
    {pi2246, nullptr, nullptr, "setSingleThreadPhysic"},
    {pi2247, nullptr, nullptr, "testCollisionObjs"},
    {pi2248, nullptr, nullptr, "testCollisionEnv"},
    {pi2249, nullptr, nullptr, "movePhysicCollision"},
    {pi2250, nullptr, nullptr, "testStaticProp"},
    {pi2251, nullptr, nullptr, "testCollisionPropProp"},
    {pi2252, nullptr, nullptr, "testCollisionPropEnv"},
    {pi2253, nullptr, nullptr, "testCollisionPropObjs"},
    {pi2254, nullptr, nullptr, "testStaticClone"},
    {pi2255, nullptr, nullptr, "testCollisionCloneClone"},
    {pi2256, nullptr, nullptr, "testCollisionCloneEnv"},
    {pi2257, nullptr, nullptr, "testCollisionCloneObjs"},
    {pi2258, nullptr, nullptr, "getCollisionPropEnv"},
    {pi2259, nullptr, nullptr, "getCollisionPropProp"},
    {pi2260, nullptr, nullptr, "getCollisionPropObjs"},
    {pi2261, nullptr, nullptr, "getCollisionCloneEnv"},
    {pi2262, nullptr, nullptr, "getCollisionCloneClone"},
    {pi2263, nullptr, nullptr, "getCollisionCloneObjs"},
    {pi2264, nullptr, nullptr, "propDynamicCollidingObjs"},
    {pi2265, nullptr, nullptr, "setCollisionEnveloppe"},
    {pi2266, nullptr, nullptr, "isPropCollidingProp"},
    {pi2267, nullptr, nullptr, "isPropCollidingObjs"},
    {pi2268, nullptr, nullptr, "isPropCollidingEnv"},
    {nullptr, pf2269, nullptr, "testCollisionEnvWo"},
    {nullptr, pf2270, nullptr, "testCollisionObjsWo"},
    {nullptr, pf2271, nullptr, "testCollisionWo"},
    {pi2272, nullptr, nullptr, "destroyAdded"},
    {pi2273, nullptr, nullptr, "destroyAdded3Parts"},
    {pi2274, nullptr, nullptr, "destroyAddedSetType"},
    {pi2275, nullptr, nullptr, "setSpherePartitionDegree"},
    {pi2276, nullptr, nullptr, "activateLODforPhysic"},
    {pi2277, nullptr, nullptr, "splitAdded"},
    {pi2278, nullptr, nullptr, "restoreBaseAdded"},
    {pi2279, nullptr, nullptr, "setCollisionLimit"},
    {pi2280, nullptr, nullptr, "propFluid"},
    {pi2281, nullptr, nullptr, "propColliding"},
    {pi2282, nullptr, nullptr, "setEnvParamsFluid"},
    {pi2283, nullptr, nullptr, "setStatic"},
    {pi2284, nullptr, nullptr, "propStatique"},
    {pi2285, nullptr, nullptr, "propDynamic"},
    {pi2286, nullptr, nullptr, "propDynamicNoGravity"},
    {pi2287, nullptr, nullptr, "propDynamicWait"},
    {pi2288, nullptr, nullptr, "cloneStatique"},
    {pi2289, nullptr, nullptr, "cloneDynamic"},
    {pi2290, nullptr, nullptr, "cloneDynamicNoGravity"},
    {pi2291, nullptr, nullptr, "setKMass"},
    {pi2292, nullptr, nullptr, "propSetMass"},
    {nullptr, pf2293, nullptr, "propGetMass"},
    {pi2294, nullptr, nullptr, "propSetRestitution"},
    {pi2295, nullptr, nullptr, "propDynamicPush"},
    {pi2296, nullptr, nullptr, "propSetForce"},
    {pi2297, nullptr, nullptr, "setPropForce"},
    {pi2298, nullptr, nullptr, "propGet"},
    {pi2299, nullptr, nullptr, "cloneSetMass"},
    {nullptr, pf2300, nullptr, "cloneGetMass"},
    {pi2301, nullptr, nullptr, "cloneSetRestitution"},
    {pi2302, nullptr, nullptr, "cloneDynamicPush"},
    {pi2303, nullptr, nullptr, "cloneSetForce"},
    {pi2304, nullptr, nullptr, "setApproximation"},
    {pi2305, nullptr, nullptr, "createEnvPhysicParams"},
    {pi2306, nullptr, nullptr, "createEnvPhysicWOParams"},
    {pi2307, nullptr, nullptr, "setKeysAddedEnvPhysic"},
    {pi2308, nullptr, nullptr, "setPositionRotationAddedEnvPhysic"},
    {pi2309, nullptr, nullptr, "setLinksSkelet"},
    {pi2310, nullptr, nullptr, "startLinksJointsMerge"},
    {pi2311, nullptr, nullptr, "endLinksJointsMerge"},
    {pi2312, nullptr, nullptr, "setLinksAdded"},
    {pi2313, nullptr, nullptr, "setLinksBallAdded"},
    {pi2314, nullptr, nullptr, "setLinksSpringAdded"},
    {pi2315, nullptr, nullptr, "setLinksAddedFriction"},
    {pi2316, nullptr, nullptr, "setLinksAddedString"},
    {pi2317, nullptr, nullptr, "setLinkFixedProp"},
    {pi2318, nullptr, nullptr, "setLinkFixed"},
    {pi2319, nullptr, nullptr, "setLinkJoint"},
    {pi2320, nullptr, nullptr, "setLinkJointProp"},
    {pi2321, nullptr, nullptr, "deleteLinkJoint"},
    {pi2322, nullptr, nullptr, "deleteLink"},
    {pi2323, nullptr, nullptr, "getPropPosition"},
    {pi2324, nullptr, nullptr, "getPropVitesse"},
    {pi2325, nullptr, nullptr, "getPropVelocity"},
    {pi2326, nullptr, nullptr, "getPropOmega"},
    {pi2327, nullptr, nullptr, "getPropForce"},
    {nullptr, pf2328, nullptr, "getPropVitesseNorm"},
    {pi2329, nullptr, nullptr, "getPropAngularVelocity"},
    {pi2330, nullptr, nullptr, "getPropOrientation"},
    {pi2331, nullptr, nullptr, "setPropAngularVelocity"},
    {pi2332, nullptr, nullptr, "setPropOrientation"},
    {pi2333, nullptr, nullptr, "setPropPosition"},
    {pi2334, nullptr, nullptr, "setPropVitesse"},
    {pi2335, nullptr, nullptr, "setPropVelocity"},
    {pi2336, nullptr, nullptr, "getPropMatrix"},
    {pi2337, nullptr, nullptr, "getPropMatrixOrientation"},
    {pi2338, nullptr, nullptr, "combineEulers"},
    {pi2339, nullptr, nullptr, "combineEulersDegrees"},
    {pi2340, nullptr, nullptr, "combineEulersRadians"},
    {pi2341, nullptr, nullptr, "addParticle"},
    {pi2342, nullptr, nullptr, "addParticleVisc"},
    {pi2343, nullptr, nullptr, "resetParticles"},
    {pi2344, nullptr, nullptr, "initParticles"},
    {pi2345, nullptr, nullptr, "initParticlesBounds"},
    {pi2346, nullptr, nullptr, "pushParticles"},
    {pi2347, nullptr, nullptr, "freeParticles"},
    {pi2348, nullptr, nullptr, "setIterParticles"},
    {pi2349, nullptr, nullptr, "setSPHParticles"},
    {pi2350, nullptr, nullptr, "setViscosityParticles"},
    {pi2351, nullptr, nullptr, "setInteractionParticles"},
    {pi2352, nullptr, nullptr, "setInteractionMulParticles"},
    {pi2353, nullptr, nullptr, "setWindParticles"},
    {pi2354, nullptr, nullptr, "setGravityParticles"},
    {pi2355, nullptr, nullptr, "setPushParticles"},
    {pi2356, nullptr, nullptr, "setPushAllParticles"},
    {pi2357, nullptr, nullptr, "quickballEnvPhysicAdd"},
    {pi2358, nullptr, nullptr, "quickballEnvPhysicStepAdd"},
    {pi2359, nullptr, nullptr, "getParticlesXYZ"},
    {pi2360, nullptr, nullptr, "getParticlesVitXYZ"},
    {pi2361, nullptr, nullptr, "getParticlesActive"},
    {nullptr, pf2362, nullptr, "getParticlesTime"},
    {pi2363, nullptr, nullptr, "setParticlesXYZ"},
    {pi2364, nullptr, nullptr, "setParticlesVitXYZ"},
    {pi2365, nullptr, nullptr, "setParticlesActive"},
    {pi2366, nullptr, nullptr, "setParticlesTime"},
    {pi2367, nullptr, nullptr, "setParticlesDependency"},
    {nullptr, pf2368, nullptr, "dot"},
    {nullptr, pf2369, nullptr, "norme"},
    {nullptr, pf2370, nullptr, "norm"},
    {pi2371, nullptr, nullptr, "normalise"},
    {pi2372, nullptr, nullptr, "normalize"},
    {nullptr, pf2373, nullptr, "valuenormalize"},
    {pi2374, nullptr, nullptr, "base1"},
    {pi2375, nullptr, nullptr, "base2"},
    {pi2376, nullptr, nullptr, "convertMatrixToEulers"},
    {pi2377, nullptr, nullptr, "convertMatrixToPosition"},
    {pi2378, nullptr, nullptr, "convertVectorToEulers"},
    {pi2379, nullptr, nullptr, "matrixTranslate"},
    {pi2380, nullptr, nullptr, "matrixTransform"},
    {pi2381, nullptr, nullptr, "matrixEulers"},
    {pi2382, nullptr, nullptr, "matrixEulersTwo"},
    {pi2383, nullptr, nullptr, "matrixEulersPerso"},
    {pi2384, nullptr, nullptr, "getRenderTargetFourty"},
    {pi2385, nullptr, nullptr, "getRenderTargetFourtyCenter"},
    {pi2386, nullptr, nullptr, "restoreRenderTarget"},
    {pi2387, nullptr, nullptr, "setRenderTarget"},
    {pi2388, nullptr, nullptr, "setRenderTargetNoClear"},
    {pi2389, nullptr, nullptr, "setViewportRenderTarget"},
    {pi2390, nullptr, nullptr, "drawExteriorReflectionOcclusion"},
    {pi2391, nullptr, nullptr, "drawExteriorReflections"},
    {pi2392, nullptr, nullptr, "calculateExteriorShadows"},
    {pi2393, nullptr, nullptr, "activateLOD"},
    {pi2394, nullptr, nullptr, "heightmapSceneDraw"},
    {pi2395, nullptr, nullptr, "fxDrawBubble"},
    {pi2396, nullptr, nullptr, "fxDrawBubbleXYZ"},
    {pi2397, nullptr, nullptr, "fxDrawSmoky"},
    {pi2398, nullptr, nullptr, "fxDrawChocWave"},
    {pi2399, nullptr, nullptr, "renderDrawGlow"},
    {pi2400, nullptr, nullptr, "renderDrawGlowPow2"},
    {pi2401, nullptr, nullptr, "renderDrawGlowSurface"},
    {pi2402, nullptr, nullptr, "renderDrawGlowSurfacePow2"},
    {pi2403, nullptr, nullptr, "renderToTexture"},
    {pi2404, nullptr, nullptr, "renderSettings"},
    {pi2405, nullptr, nullptr, "renderOffScreenScaleParticles"},
    {pi2406, nullptr, nullptr, "renderScaleParticles"},
    {pi2407, nullptr, nullptr, "renderBEGIN"},
    {pi2408, nullptr, nullptr, "renderEND"},
    {pi2409, nullptr, nullptr, "renderSkipDraw"},
    {pi2410, nullptr, nullptr, "renderDrawScene"},
    {pi2411, nullptr, nullptr, "renderDrawSceneShadows"},
    {pi2412, nullptr, nullptr, "renderSetReflectionPlane"},
    {pi2413, nullptr, nullptr, "renderResetReflectionPlane"},
    {pi2414, nullptr, nullptr, "renderDrawDaylight"},
    {pi2415, nullptr, nullptr, "renderDrawLights"},
    {pi2416, nullptr, nullptr, "renderDrawDayLightToScreen"},
    {pi2417, nullptr, nullptr, "renderDrawDayLightVector"},
    {pi2418, nullptr, nullptr, "renderSetReflection"},
    {pi2419, nullptr, nullptr, "renderSetReflectionABCD"},
    {pi2420, nullptr, nullptr, "renderResetReflection"},
    {pi2421, nullptr, nullptr, "renderSetReflectionBuiltIn"},
    {pi2422, nullptr, nullptr, "renderSetReflectionBuiltInABCD"},
    {pi2423, nullptr, nullptr, "renderResetReflectionBuiltIn"},
    {pi2424, nullptr, nullptr, "drawRenderShadows"},
    {pi2425, nullptr, nullptr, "drawRenderShadowsBuiltIn"},
    {pi2426, nullptr, nullptr, "restartEnable"},
    {pi2427, nullptr, nullptr, "SetFrame"},
    {pi2428, nullptr, nullptr, "setTextureShadowMap"},
    {pi2429, nullptr, nullptr, "setTextureReflection"},
    {pi2430, nullptr, nullptr, "toggleDrawClones"},
    {pi2431, nullptr, nullptr, "toggleDrawClonesInShadows"},
    {pi2432, nullptr, nullptr, "toggleDrawClonesInShadowsFourty"},
    {pi2433, nullptr, nullptr, "setTextureFourty"},
    {pi2434, nullptr, nullptr, "setSecondaryFourty"},
    {pi2435, nullptr, nullptr, "drawRenderSetMulti"},
    {pi2436, nullptr, nullptr, "drawRenderSetExteriorMulti"},
    {pi2437, nullptr, nullptr, "drawRenderSetLight"},
    {pi2438, nullptr, nullptr, "drawRenderSetRef"},
    {nullptr, pf2439, nullptr, "getDaylightDistance"},
    {pi2440, nullptr, nullptr, "setDaylightDistance"},
    {pi2441, nullptr, nullptr, "forceShadowMapDistance"},
    {pi2442, nullptr, nullptr, "getLightExterior"},
    {pi2443, nullptr, nullptr, "renderDrawShadowMappingInterior"},
    {pi2444, nullptr, nullptr, "renderDrawShadowMappingDynamic"},
    {pi2445, nullptr, nullptr, "renderDrawCreateEdgesBuffers"},
    {pi2446, nullptr, nullptr, "renderDrawDeleteEdgesBuffers"},
    {pi2447, nullptr, nullptr, "renderDrawInitializeShaders"},
    {pi2448, nullptr, nullptr, "renderDrawChooseMethodDynamic"},
    {pi2449, nullptr, nullptr, "renderDrawChooseMethodStatic"},
    {pi2450, nullptr, nullptr, "setIterations"},
    {pi2451, nullptr, nullptr, "setStaticMinValues"},
    {pi2452, nullptr, nullptr, "enableScaleTime"},
    {pi2453, nullptr, nullptr, "setScaleTimeParams"},
    {pi2454, nullptr, nullptr, "setEnvParams"},
    {pi2455, nullptr, nullptr, "setObjParams"},
    {pi2456, nullptr, nullptr, "addObjToEnvPhysic"},
    {pi2457, nullptr, nullptr, "addWorldToEnvPhysic"},
    {pi2458, nullptr, nullptr, "addAddedToEnvPhysic"},
    {pi2459, nullptr, nullptr, "addAddedImpostorsToEnvPhysic"},
    {pi2460, nullptr, nullptr, "addSecondaryAddedToEnvPhysic"},
    {pi2461, nullptr, nullptr, "addWaterAddedToEnvPhysic"},
    {pi2462, nullptr, nullptr, "addWaterVoxelToEnvPhysic"},
    {pi2463, nullptr, nullptr, "addWaterVoxelDirectToEnvPhysic"},
    {pi2464, nullptr, nullptr, "addCloneToEnvPhysic"},
    {pi2465, nullptr, nullptr, "createEnvPhysicVoid"},
    {pi2466, nullptr, nullptr, "isAnyParticlesCollidingMesh"},
    {pi2467, nullptr, nullptr, "getAddedIndexCollisionMesh"},
    {pi2468, nullptr, nullptr, "loadEnvironment"},
    {pi2469, nullptr, nullptr, "restoreEnvironment"},
    {pi2470, nullptr, nullptr, "setEnvironmentImage"},
    {pi2471, nullptr, nullptr, "loadOGG"},
    {pi2472, nullptr, nullptr, "stopOGG"},
    {pi2473, nullptr, nullptr, "volumeOGG"},
    {pi2474, nullptr, nullptr, "loadSound"},
    {pi2475, nullptr, nullptr, "freeSound"},
    {pi2476, nullptr, nullptr, "freeAllSounds"},
    {pi2477, nullptr, nullptr, "playSound"},
    {pi2478, nullptr, nullptr, "isPlayingSound"},
    {pi2479, nullptr, nullptr, "stopSound"},
    {pi2480, nullptr, nullptr, "setVolumeSound"},
    {pi2481, nullptr, nullptr, "setPanSound"},
    {pi2482, nullptr, nullptr, "set3DSound"},
    {pi2483, nullptr, nullptr, "setSilencePlages"},
    {pi2484, nullptr, nullptr, "setSilencePlagesInterval"},
    {pi2485, nullptr, nullptr, "getNumPlages"},
    {pi2486, nullptr, nullptr, "loadWavMemory"},
    {pi2487, nullptr, nullptr, "freeWavMemory"},
    {pi2488, nullptr, nullptr, "composeSound"},
    {pi2489, nullptr, nullptr, "composeSoundFactor"},
    {pi2490, nullptr, nullptr, "initSound"},
    {pi2491, nullptr, nullptr, "killSound"},
    {pi2492, nullptr, nullptr, "initMusicPlayer"},
    {pi2493, nullptr, nullptr, "killMusicPlayer"},
    {pi2494, nullptr, nullptr, "loadMusic"},
    {pi2495, nullptr, nullptr, "playMusic"},
    {pi2496, nullptr, nullptr, "setMusicVolume"},
    {pi2497, nullptr, nullptr, "createSampleMusic"},
    {pi2498, nullptr, nullptr, "createSampleMusicInterval"},
    {pi2499, nullptr, nullptr, "createSound"},
    {pi2500, nullptr, nullptr, "getMusicNumberSamples"},
    {pi2501, nullptr, nullptr, "getMusicSampleString"},
    {pi2502, nullptr, nullptr, "getMusicVoices"},
    {pi2503, nullptr, nullptr, "getMusicSampleAt"},
    {pi2504, nullptr, nullptr, "getMusicNoteAt"},
    {pi2505, nullptr, nullptr, "getMusicNotePeriodAt"},
    {pi2506, nullptr, nullptr, "getMusicEffectAt"},
    {pi2507, nullptr, nullptr, "getMusicEffectParamAt"},
    {pi2508, nullptr, nullptr, "getMusicVolumAt"},
    {pi2509, nullptr, nullptr, "setEnvTransformationWO"},
    {pi2510, nullptr, nullptr, "setEnvPosition"},
    {pi2511, nullptr, nullptr, "setEnvRotation"},
    {pi2512, nullptr, nullptr, "setEnvWOPosition"},
    {pi2513, nullptr, nullptr, "setEnvWORotation"},
    {pi2514, nullptr, nullptr, "setEnvAddPosition"},
    {pi2515, nullptr, nullptr, "setEnvAddRotation"},
    {pi2516, nullptr, nullptr, "addedCloserCoo"},
    {pi2517, nullptr, nullptr, "testMouse"},
    {pi2518, nullptr, nullptr, "fixMouse"},
    {nullptr, pf2519, nullptr, "xProj"},
    {nullptr, pf2520, nullptr, "yProj"},
    {nullptr, pf2521, nullptr, "distanceToAdded"},
    {nullptr, pf2522, nullptr, "distanceAddedToAdded"},
    {pi2523, nullptr, nullptr, "getPositionAdded1"},
    {pi2524, nullptr, nullptr, "getPositionAdded2"},
    {pi2525, nullptr, nullptr, "getPositionAdded3"},
    {pi2526, nullptr, nullptr, "getPositionAdded4"},
    {pi2527, nullptr, nullptr, "getRotationAdded1"},
    {pi2528, nullptr, nullptr, "getRotationAdded2"},
    {pi2529, nullptr, nullptr, "getRotationAdded3"},
    {pi2530, nullptr, nullptr, "getRotationAdded4"},
    {pi2531, nullptr, nullptr, "getScalingAdded1"},
    {pi2532, nullptr, nullptr, "getScalingAdded2"},
    {pi2533, nullptr, nullptr, "getScalingAdded3"},
    {pi2534, nullptr, nullptr, "getScalingAdded4"},
    {pi2535, nullptr, nullptr, "setTextureScene"},
    {pi2536, nullptr, nullptr, "freeRessourceTexture"},
    {pi2537, nullptr, nullptr, "resizeTexture"},
    {pi2538, nullptr, nullptr, "peekBump"},
    {pi2539, nullptr, nullptr, "peekR"},
    {pi2540, nullptr, nullptr, "peekG"},
    {pi2541, nullptr, nullptr, "peekB"},
    {pi2542, nullptr, nullptr, "peekA"},
    {pi2543, nullptr, nullptr, "pokeBump"},
    {pi2544, nullptr, nullptr, "pokeR"},
    {pi2545, nullptr, nullptr, "pokeG"},
    {pi2546, nullptr, nullptr, "pokeB"},
    {pi2547, nullptr, nullptr, "pokeA"},
    {pi2548, nullptr, nullptr, "pokeRGBA"},
    {pi2549, nullptr, nullptr, "pokeRGB"},
    {pi2550, nullptr, nullptr, "updateTextureWith"},
    {pi2551, nullptr, nullptr, "updateBumpWith"},
    {pi2552, nullptr, nullptr, "isTextureUsed"},
    {pi2553, nullptr, nullptr, "getTextureX"},
    {pi2554, nullptr, nullptr, "getTextureY"},
    {pi2555, nullptr, nullptr, "getTextureWidth"},
    {pi2556, nullptr, nullptr, "getTextureHeight"},
    {pi2557, nullptr, nullptr, "isBumpUsed"},
    {pi2558, nullptr, nullptr, "getBumpX"},
    {pi2559, nullptr, nullptr, "getBumpY"},
    {pi2560, nullptr, nullptr, "floodTexture"},
    {pi2561, nullptr, nullptr, "floodBump"},
    {pi2562, nullptr, nullptr, "floodTextureImage"},
    {pi2563, nullptr, nullptr, "floodBumpImage"},
    {pi2564, nullptr, nullptr, "initTexture"},
    {pi2565, nullptr, nullptr, "initBump"},
    {pi2566, nullptr, nullptr, "getDataTexture"},
    {pi2567, nullptr, nullptr, "getDataBump"},
    {pi2568, nullptr, nullptr, "setDataTexture"},
    {pi2569, nullptr, nullptr, "setDataBump"},
    {pi2570, nullptr, nullptr, "freeTexture"},
    {pi2571, nullptr, nullptr, "freeBump"},
    {pi2572, nullptr, nullptr, "initLIBTexture"},
    {pi2573, nullptr, nullptr, "initLIBTextureNoMipmap"},
    {pi2574, nullptr, nullptr, "killLIBTexture"},
    {pi2575, nullptr, nullptr, "initWindowing"},
    {pi2576, nullptr, nullptr, "textureWindowing"},
    {pi2577, nullptr, nullptr, "textureWindowingButton"},
    {pi2578, nullptr, nullptr, "quadLinesWindowing"},
    {pi2579, nullptr, nullptr, "quadLinesBlackWindowing"},
    {pi2580, nullptr, nullptr, "quadLinesReliefWindowing"},
    {pi2581, nullptr, nullptr, "colorWindowing"},
    {pi2582, nullptr, nullptr, "killWindowing"},
    {pi2583, nullptr, nullptr, "refreshWindowing"},
    {pi2584, nullptr, nullptr, "drawAndManageWindowing"},
    {pi2585, nullptr, nullptr, "refreshContextual"},
    {pi2586, nullptr, nullptr, "setEvent"},
    {pi2587, nullptr, nullptr, "setEventMenu"},
    {pi2588, nullptr, nullptr, "setEventMenuContextual"},
    {pi2589, nullptr, nullptr, "resetEvents"},
    {pi2590, nullptr, nullptr, "resetEventsMenus"},
    {pi2591, nullptr, nullptr, "resetEventsMenusContextuals"},
    {pi2592, nullptr, nullptr, "resetEventsToolbar"},
    {pi2593, nullptr, nullptr, "freeMenu"},
    {pi2594, nullptr, nullptr, "freeMenuBar"},
    {pi2595, nullptr, nullptr, "freeDialog"},
    {pi2596, nullptr, nullptr, "freeAllDialog"},
    {pi2597, nullptr, nullptr, "freeAllMenus"},
    {pi2598, nullptr, nullptr, "freeAllMenuBars"},
    {pi2599, nullptr, nullptr, "newMenu"},
    {pi2600, nullptr, nullptr, "newMenuBar"},
    {pi2601, nullptr, nullptr, "hideMenu"},
    {pi2602, nullptr, nullptr, "hideMenuBar"},
    {pi2603, nullptr, nullptr, "menuAppend"},
    {pi2604, nullptr, nullptr, "menuAppendSubMenu"},
    {pi2605, nullptr, nullptr, "menuBarAppend"},
    {pi2606, nullptr, nullptr, "menuBarAppendSubMenu"},
    {pi2607, nullptr, nullptr, "menuAppendFonts"},
    {pi2608, nullptr, nullptr, "readPathFontSelected"},
    {pi2609, nullptr, nullptr, "readNameFontSelected"},
    {pi2610, nullptr, nullptr, "freeToolbar"},
    {pi2611, nullptr, nullptr, "newToolbar"},
    {pi2612, nullptr, nullptr, "setTool"},
    {pi2613, nullptr, nullptr, "enableTool"},
    {pi2614, nullptr, nullptr, "toggleTool"},
    {pi2615, nullptr, nullptr, "isToolEnabled"},
    {pi2616, nullptr, nullptr, "isToolChecked"},
    {pi2617, nullptr, nullptr, "functionToolbar"},
    {pi2618, nullptr, nullptr, "newDialog"},
    {nullptr, nullptr, pc2619, "newMessageBox"},
    {pi2620, nullptr, nullptr, "MessageBoxHandlingEvents"},
    {pi2621, nullptr, nullptr, "MessageBoxActive"},
    {pi2622, nullptr, nullptr, "centerDialog"},
    {pi2623, nullptr, nullptr, "scaleDialog"},
    {pi2624, nullptr, nullptr, "setDialogXY"},
    {pi2625, nullptr, nullptr, "setDialogWH"},
    {pi2626, nullptr, nullptr, "getDialogX"},
    {pi2627, nullptr, nullptr, "getDialogY"},
    {pi2628, nullptr, nullptr, "getDialogW"},
    {pi2629, nullptr, nullptr, "getDialogH"},
    {pi2630, nullptr, nullptr, "setItemXY"},
    {pi2631, nullptr, nullptr, "setItemWH"},
    {pi2632, nullptr, nullptr, "getItemX"},
    {pi2633, nullptr, nullptr, "getItemY"},
    {pi2634, nullptr, nullptr, "getItemW"},
    {pi2635, nullptr, nullptr, "getItemH"},
    {pi2636, nullptr, nullptr, "newStaticText"},
    {pi2637, nullptr, nullptr, "setLabel"},
    {pi2638, nullptr, nullptr, "newStaticBox"},
    {pi2639, nullptr, nullptr, "newButton"},
    {pi2640, nullptr, nullptr, "newTextCtrl"},
    {pi2641, nullptr, nullptr, "getTextCtrlString"},
    {pi2642, nullptr, nullptr, "setTextCtrlString"},
    {pi2643, nullptr, nullptr, "addTextCtrlString"},
    {pi2644, nullptr, nullptr, "resetTextCtrl"},
    {pi2645, nullptr, nullptr, "newCheckBox"},
    {pi2646, nullptr, nullptr, "setCheckBoxState"},
    {pi2647, nullptr, nullptr, "getCheckBoxState"},
    {pi2648, nullptr, nullptr, "newBitmap"},
    {pi2649, nullptr, nullptr, "getBitmapRelativeX"},
    {pi2650, nullptr, nullptr, "getBitmapRelativeY"},
    {nullptr, pf2651, nullptr, "getBitmapRelativeFloatX"},
    {nullptr, pf2652, nullptr, "getBitmapRelativeFloatY"},
    {pi2653, nullptr, nullptr, "setBitmapSecondary"},
    {pi2654, nullptr, nullptr, "setBitmapImage"},
    {pi2655, nullptr, nullptr, "setBitmapTexture"},
    {pi2656, nullptr, nullptr, "setBitmapBump"},
    {pi2657, nullptr, nullptr, "setBitmapFile"},
    {pi2658, nullptr, nullptr, "newSlider"},
    {pi2659, nullptr, nullptr, "setSliderValue"},
    {pi2660, nullptr, nullptr, "getSliderValue"},
    {pi2661, nullptr, nullptr, "newGauge"},
    {pi2662, nullptr, nullptr, "setGaugeValue"},
    {pi2663, nullptr, nullptr, "getGaugeValue"},
    {pi2664, nullptr, nullptr, "getGaugeRange"},
    {pi2665, nullptr, nullptr, "newFileCtrl"},
    {pi2666, nullptr, nullptr, "setWildCard"},
    {pi2667, nullptr, nullptr, "setDirectory"},
    {pi2668, nullptr, nullptr, "setDirectoryModels"},
    {pi2669, nullptr, nullptr, "setDirectoryTextures"},
    {pi2670, nullptr, nullptr, "setDirectoryYUB"},
    {pi2671, nullptr, nullptr, "getDirectory"},
    {pi2672, nullptr, nullptr, "getFilename"},
    {pi2673, nullptr, nullptr, "getFileCtrlNumber"},
    {pi2674, nullptr, nullptr, "getFileCtrlItem"},
    {pi2675, nullptr, nullptr, "newListBox"},
    {pi2676, nullptr, nullptr, "clearList"},
    {pi2677, nullptr, nullptr, "setListItem"},
    {pi2678, nullptr, nullptr, "getListItemNumber"},
    {pi2679, nullptr, nullptr, "getListItem"},
    {pi2680, nullptr, nullptr, "getListItemSel"},
    {pi2681, nullptr, nullptr, "setListSelection"},
    {pi2682, nullptr, nullptr, "getListSelection"},
    {pi2683, nullptr, nullptr, "setListItemSelected"},
    {pi2684, nullptr, nullptr, "getListItemSelected"},
    {pi2685, nullptr, nullptr, "drawSingleDialog"},
    {pi2686, nullptr, nullptr, "isActivatedContextMenu"},
    {pi2687, nullptr, nullptr, "isContextMenuDrawn"},
    {pi2688, nullptr, nullptr, "isADialogDrawn"},
    {pi2689, nullptr, nullptr, "isAFile"},
    {pi2690, nullptr, nullptr, "freeKeyboard"},
    {pi2691, nullptr, nullptr, "getDirectoryFromPath"},
    {pi2692, nullptr, nullptr, "getFileFromPath"},
    {nullptr, pf2693, nullptr, "RGBToValue"},
    {pi2694, nullptr, nullptr, "ValueToRGB"},
    {nullptr, pf2695, nullptr, "RGBToValue16"},
    {pi2696, nullptr, nullptr, "Value16ToRGB"},
    {pi2697, nullptr, nullptr, "quaternionId"},
    {pi2698, nullptr, nullptr, "matrixFromQuaternion"},
    {pi2699, nullptr, nullptr, "quaternionSlerp"},
    {pi2700, nullptr, nullptr, "eulersFromQuaternion"},
    {pi2701, nullptr, nullptr, "eulersFromQuaternionDegrees"},
    {pi2702, nullptr, nullptr, "quaternionFromEulers"},
    {pi2703, nullptr, nullptr, "quaternionFromEulersDegrees"},
    {pi2704, nullptr, nullptr, "quaternionFromMatrix"},
    {pi2705, nullptr, nullptr, "quaternionInverse"},
    {pi2706, nullptr, nullptr, "quaternionConjugate"},
    {nullptr, pf2707, nullptr, "quaternionNorm"},
    {pi2708, nullptr, nullptr, "quaternionNormalize"},
    {pi2709, nullptr, nullptr, "quaternionFromAxisAngle"},
    {pi2710, nullptr, nullptr, "quaternionMul"},
    {pi2711, nullptr, nullptr, "quaternionAdd"},
    {pi2712, nullptr, nullptr, "quaternionSub"},
    {pi2713, nullptr, nullptr, "quaternionDiv"},
    {nullptr, pf2714, nullptr, "quaternionDot"},
    {pi2715, nullptr, nullptr, "setDaylightMinDistance"},
    {pi2716, nullptr, nullptr, "moveStruct"},
    {pi2717, nullptr, nullptr, "moveStructCharPtr"},
    {nullptr, nullptr, pc2718, "memoryCopy"},
    {nullptr, nullptr, pc2719, "memoryCopyOffset"},
    {nullptr, nullptr, pc2720, "memoryAdd"},
    {nullptr, nullptr, pc2721, "memoryMul"},
    {nullptr, nullptr, pc2722, "memorySub"},
    {nullptr, nullptr, pc2723, "memoryZero"},
    {nullptr, nullptr, pc2724, "memorySet"},
    {pi2725, nullptr, nullptr, "sizeof"},
    {pi2726, nullptr, nullptr, "getCodeError"},
    {pi2727, nullptr, nullptr, "compileCode"},
    {pi2728, nullptr, nullptr, "executeCode"},
    {nullptr, pf2729, nullptr, "executeCodeFloat"},
    {pi2730, nullptr, nullptr, "executeFunc"},
    {nullptr, pf2731, nullptr, "executeFuncFloat"},
    {pi2732, nullptr, nullptr, "deleteFunc"},
    {pi2733, nullptr, nullptr, "loadImage"},
    {pi2734, nullptr, nullptr, "loadImageMem"},
    {pi2735, nullptr, nullptr, "valueImageW"},
    {pi2736, nullptr, nullptr, "valueImageH"},
    {pi2737, nullptr, nullptr, "typeImage"},
    {pi2738, nullptr, nullptr, "freeImage"},
    {pi2739, nullptr, nullptr, "copyImage"},
    {pi2740, nullptr, nullptr, "copyToImage"},
    {pi2741, nullptr, nullptr, "saveImage"},
    {pi2742, nullptr, nullptr, "savePNG"},
    {pi2743, nullptr, nullptr, "saveGrayPNG"},
    {pi2744, nullptr, nullptr, "saveTGA"},
    {pi2745, nullptr, nullptr, "getImageGray"},
    {pi2746, nullptr, nullptr, "getImageR"},
    {pi2747, nullptr, nullptr, "getImageG"},
    {pi2748, nullptr, nullptr, "getImageB"},
    {pi2749, nullptr, nullptr, "getImageA"},
    {pi2750, nullptr, nullptr, "yubLoadHeader"},
    {pi2751, nullptr, nullptr, "yubLoadHeaderFullPath"},
    {pi2752, nullptr, nullptr, "getQuenmarlDir"},
    {pi2753, nullptr, nullptr, "textureImage"},
    {pi2754, nullptr, nullptr, "loadImageTextureMem"},
    {pi2755, nullptr, nullptr, "loadImageBumpMem"},
    {pi2756, nullptr, nullptr, "loadImageNormalsMem"},
    {pi2757, nullptr, nullptr, "loadImageTexture"},
    {pi2758, nullptr, nullptr, "loadImageBump"},
    {pi2759, nullptr, nullptr, "loadImageNormals"},
    {pi2760, nullptr, nullptr, "intersectionSegment"},
    {nullptr, pf2761, nullptr, "intersectionSegmentGetPointX"},
    {nullptr, pf2762, nullptr, "intersectionSegmentGetPointY"},
    {pi2763, nullptr, nullptr, "drawCircle"},
    {pi2764, nullptr, nullptr, "drawCircleSolid"},
    {pi2765, nullptr, nullptr, "drawLineStrengthTexture"},
    {pi2766, nullptr, nullptr, "drawLineStrengthTextureCW"},
    {pi2767, nullptr, nullptr, "drawLineStrengthTextureR"},
    {pi2768, nullptr, nullptr, "drawLineStrengthTextureRCW"},
    {pi2769, nullptr, nullptr, "drawLineStrength"},
    {pi2770, nullptr, nullptr, "drawLineStrengthTwo"},
    {pi2771, nullptr, nullptr, "patternRegister"},
    {pi2772, nullptr, nullptr, "patternCalculate"},
    {pi2773, nullptr, nullptr, "patternCompare"},
    {pi2774, nullptr, nullptr, "patternCompareAlphaNum"},
    {pi2775, nullptr, nullptr, "patternCompareFormattedAlphaNum"},
    {pi2776, nullptr, nullptr, "patternDeleteLastSymbol"},
    {pi2777, nullptr, nullptr, "patternAlphaNumSingleStart"},
    {pi2778, nullptr, nullptr, "patternAlphaNumSingleEnd"},
    {pi2779, nullptr, nullptr, "patternAlphaNumProba"},
    {pi2780, nullptr, nullptr, "patternGet"},
    {pi2781, nullptr, nullptr, "patternDrawlines"},
    {pi2782, nullptr, nullptr, "patternHasIntersections"},
    {pi2783, nullptr, nullptr, "patternSetAffect"},
    {pi2784, nullptr, nullptr, "patternGetAffect"},
    {pi2785, nullptr, nullptr, "patternSetNumbers"},
    {pi2786, nullptr, nullptr, "patternSaveShape"},
    {pi2787, nullptr, nullptr, "patternSetting"},
    {pi2788, nullptr, nullptr, "strFill"},
    {pi2789, nullptr, nullptr, "strMask"},
    {pi2790, nullptr, nullptr, "strFillDiag"},
    {pi2791, nullptr, nullptr, "strMaskDiag"},
    {nullptr, nullptr, pc2792, "strSetFormattedString"},
    {nullptr, nullptr, pc2793, "strSetFormattedStringChar"},
    {nullptr, nullptr, pc2794, "strGetString"},
    {nullptr, nullptr, pc2795, "strSetString"},
    {nullptr, nullptr, pc2796, "strGetNum"},
    {nullptr, nullptr, pc2797, "strCmpString"},
    {nullptr, nullptr, pc2798, "strLastString"},
    {nullptr, nullptr, pc2799, "strCharString"},
    {nullptr, nullptr, pc2800, "strCleanString"},
    {pi2801, nullptr, nullptr, "getString"},
    {pi2802, nullptr, nullptr, "get2Strings"},
    {pi2803, nullptr, nullptr, "get3Strings"},
    {pi2804, nullptr, nullptr, "get4Strings"},
    {pi2805, nullptr, nullptr, "setString"},
    {pi2806, nullptr, nullptr, "getNum"},
    {pi2807, nullptr, nullptr, "cmpString"},
    {pi2808, nullptr, nullptr, "lastString"},
    {pi2809, nullptr, nullptr, "charString"},
    {pi2810, nullptr, nullptr, "upChar"},
    {pi2811, nullptr, nullptr, "downChar"},
    {pi2812, nullptr, nullptr, "strCopyOffset"},
    {pi2813, nullptr, nullptr, "evalIntString"},
    {nullptr, pf2814, nullptr, "evalFloatString"},
    {pi2815, nullptr, nullptr, "evalBoolString"},
    {pi2816, nullptr, nullptr, "evalBoolStringBasic"},
    {nullptr, nullptr, pc2817, "inIntArray"},
    {nullptr, nullptr, pc2818, "inFloatArray"},
    {nullptr, nullptr, pc2819, "inFloatApproxArray"},
    {pi2820, nullptr, nullptr, "strscan"},
    {pi2821, nullptr, nullptr, "AstarSolve"},
    {pi2822, nullptr, nullptr, "AstarRegisterPoint"},
    {pi2823, nullptr, nullptr, "AstarRegisterPointV"},
    {pi2824, nullptr, nullptr, "AstarClearPoints"},
    {pi2825, nullptr, nullptr, "AstarRegisterLink"},
    {pi2826, nullptr, nullptr, "AstarClearLinks"},
    {pi2827, nullptr, nullptr, "AstarClosest"},
    {pi2828, nullptr, nullptr, "AstarLinkA"},
    {pi2829, nullptr, nullptr, "AstarLinkB"},
    {pi2830, nullptr, nullptr, "AstarGetPoint"},
    {pi2831, nullptr, nullptr, "AstarNbPoints"},
    {pi2832, nullptr, nullptr, "AstarNbLinks"},
    {pi2833, nullptr, nullptr, "AstarNormalize"},
    {pi2834, nullptr, nullptr, "AstarNormalizeCoef"},
    {pi2835, nullptr, nullptr, "AstarPushBank"},
    {pi2836, nullptr, nullptr, "AstarPopBank"},
};
const int32_t builtinPendingGroupCount = 2837;

uint8_t builtinPendingLogged[2837];

GetPosition(
//
#
/
GetNormal()
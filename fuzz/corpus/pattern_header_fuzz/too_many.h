/* Declares 300 rows, more than the 256 accepted; 1e40 overflows float. */
int basedata_1[2]={ 1, 300 };
float vects_1[300][4]={
{1e40,0,0,0}
};

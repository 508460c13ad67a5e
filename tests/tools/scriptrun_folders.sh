#!/usr/bin/env bash
# scriptrun gives a script the folders the player gives a pack: run from another folder, on a
# relative path, the script's working folder is its own, and the forms it backs up, the file it saves
# and the folder it makes are beside it; only the log is in the folder scriptrun was started from.
#   scriptrun_folders.sh SCRIPTRUN
set -u
scriptrun=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/project" "$dir/elsewhere"
cat > "$dir/project/saves.txt" <<'SCRIPT'
char here[1024];
char msg[1200];
int h;
void OPEN()
{
    getdir(here);
    sprintf(msg, "dir %s", here);
    logs(msg);
    formsBackup();
    h = fileOpen("saved.txt", WRITE);
    filePutS(h, "kept");
    fileClose(h);
    mkdir("made");
}
void LOOP()
{
}
void CLOSE()
{
}
SCRIPT
cd "$dir/elsewhere"
XDG_DATA_HOME=$dir/user TMPDIR=$dir/tmp "$scriptrun" ../project/saves.txt > out.txt 2>&1
status=$?
echo "status $status"; cat out.txt
failed=0
[[ $status == 0 ]] || { echo "expected status 0"; failed=1; }
grep -qxF "dir $dir/project" out.txt || { echo "the working folder is not the script's"; failed=1; }
for made in forms.dat saved.txt made; do
  [[ -e $dir/project/$made ]] || { echo "no $made beside the script"; failed=1; }
done
others=$(ls -A "$dir/elsewhere" | grep -vxF -e out.txt -e red3a_log.txt)
[[ -z $others ]] || { echo "written in the folder scriptrun was started from: $others"; failed=1; }
exit $failed

# The run command: its process stands for the window's.
source /stub/reach
reach run
echo $$ >/stub/window
[[ $(cat /stub/block) == window-stubborn ]] && trap '' TERM INT
exec sleep infinity

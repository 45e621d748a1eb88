@echo off
set NODE=1
echo Node is %NODE%, also %node%.
echo 50%% done, %UNSET%nothing unset
echo 100% sure
set NODE=
echo [%NODE%]

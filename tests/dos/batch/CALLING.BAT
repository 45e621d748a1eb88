@echo off
echo before
call called.bat one
echo after the call
chained two
echo never

@echo off
set ROUND=%ROUND%x
echo round %ROUND%
if not "%ROUND%"=="xxxxxx" self
set ROUND=

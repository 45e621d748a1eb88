@echo off
echo.
echo One
echo on
echo Two %1
@echo Three
rem a remark
@echo off
echo Four

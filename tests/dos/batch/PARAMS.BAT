@echo off
if not "%1"=="" goto show
call params one two three four five six seven eight nine ten eleven
goto end
:show
echo %0 %1 %2 %3 %9
shift
echo %0 %1 %9
shift
echo [%9] [%8]
:end

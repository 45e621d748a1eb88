@echo off
goto Second
:first
echo first
goto end
echo never
:SECOND the rest of a label line is left alone
echo second
goto :first
:end
echo end

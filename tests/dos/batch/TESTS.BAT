@echo off
if "a"=="a" echo equal
if not "a"=="b" echo not equal
if "a"=="A" echo case counts
if x%1==x echo no parameter
if exist TESTS.BAT echo exists
if exist *.BAT echo a wild card
if not exist NOSUCH.TXT echo missing
if errorlevel 0 echo level 0 or more
if not errorlevel 1 if exist TESTS.BAT echo two tests

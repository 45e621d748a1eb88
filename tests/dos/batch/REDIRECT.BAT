@echo off
echo one>OUT.TXT
echo two >>OUT.TXT
type OUT.TXT
echo hidden >NUL
echo shown>CON
echo a>SPLIT.TXT b
type SPLIT.TXT
echo three>>OUT.TXT
type OUT.TXT
echo in < OUT.TXT
call called.bat quiet >NUL

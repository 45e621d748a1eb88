# A text file as DOS reads one: CR LF at each line's end.
#   cmake -DFROM=file -DTO=file -P DosText.cmake
file(READ ${FROM} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TO} "${text}")

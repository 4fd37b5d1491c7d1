# Copies a text file with CR LF line ends, for the Windows .zip: Notepad
# before Windows 10 shows a file whose lines end in LF alone as one line.
# Line ends already CR LF stay as they are.
#
# cmake -DINPUT=... -DOUTPUT=... -P crlf_copy.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")

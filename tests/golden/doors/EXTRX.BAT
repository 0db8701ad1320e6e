@ECHO OFF
REM Xmodem Receive
REM Passed Parameters: %1=PORT %2=USERBAUD %3=FILELIST %4=NODE %5=IRQ %6=BASE
DSZ portx %6,%5 ha both estimate 0 %2 rx %3

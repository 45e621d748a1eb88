@echo off
echo chained %1, not back

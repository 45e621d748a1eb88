@echo off
echo called %1

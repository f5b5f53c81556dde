select cast('1.5' as number(5,2)) n, extract(year from date '2020-05-17') y, to_char(12345678901234567890 + 1) t from dual where 1 = '1' and :v < 10 order by 1 desc, 2 nulls first
